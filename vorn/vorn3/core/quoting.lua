-- vorn3 quoting: how names, strings and numbers are written as Lua source.
-- Loaded after the kernel (its `both`), before the object part, whose dump
-- writes with these, as the save does.
--
-- Members other parts use:
--   std.is_reserved(s)         true for the language's reserved words
--   std.is_identifier(s)       a name usable as `t.name` in dumps and saves
--   std.quote(s)               a string in the language's quoted form, as the dump writes it
--   std.quote_line(s)          a string on one line, the same text on every Lua, as saves write it
--   std.number_text(n)         a number as dump and saves write it (exact, reads back)
--   std.saved_number_text(n)   the same, with the forms a save chunk needs
local std = vorn
local type, tostring = type, tostring
-- the saves' quoting keeps the string library the core was loaded with
local string_lib = string

local function set(name, f)
	std[name] = std.both(f)
end

local RESERVED = {}
for w in ([[and break do else elseif end false for function goto if in local nil not or
	repeat return then true until while]]):gmatch("%a+") do
	RESERVED[w] = true
end

local function is_identifier(s)
	return type(s) == "string" and s:find("^[%a_][%w_]*$") ~= nil and not RESERVED[s]
end
set("is_reserved", function(s)
	return RESERVED[s] == true
end)
std.is_identifier = is_identifier

-- 5.1's "%q" leaves most control characters raw; they are written as the
-- later versions write them, with three digits when a digit follows.
local function escape_control(c, digit)
	if digit ~= "" then
		return string.format("\\%03d", c:byte()) .. digit
	end
	return "\\" .. c:byte()
end

function std.quote(s)
	s = string.format("%q", s):gsub("\\\n", "\\n")
	if s:find("%c") then
		s = s:gsub("(%c)(%d?)", escape_control)
	end
	return s
end

local ESCAPES = { ['"'] = '\\"', ['\\'] = '\\\\', ['\n'] = '\\n', ['\r'] = '\\r', ['\t'] = '\\t' }

-- Our own quoting instead of "%q": each Lua version writes control characters
-- differently ("%q" even writes a newline as a backslash and a real newline);
-- this gives one-line values and the same file on every version.
local function escape_char(c)
	return ESCAPES[c] or string_lib.format("\\%03d", c:byte())
end

function std.quote_line(s)
	return '"' .. (s:gsub('[%c"\\]', escape_char)) .. '"'
end

-- tostring keeps only 14 digits on LuaJIT and 5.1, and writes infinities as
-- names that a save could not read back.
function std.number_text(n)
	if n ~= n then return "0/0" end
	if n == math.huge then return "1/0" end
	if n == -math.huge then return "-1/0" end
	local s = tostring(n)
	if tonumber(s) == n then return s end
	s = string.format("%.17g", n)
	if math.type and math.type(n) == 'float' and s:find("^-?%d+$") then
		s = s .. ".0" -- stays a float on 5.4
	end
	return s
end

-- A save needs two numbers as expressions: 5.1 keeps one constant for 0 and
-- -0 in a chunk, so a "-0" would turn the save's later zeros negative (or
-- itself positive), and 5.4 reads -9223372036854775808 as a float. Link
-- arguments keep the numerals, which the command parser reads.
function std.saved_number_text(n)
	if n == 0 and 1 / n < 0 then return "-1/(1/0)" end
	if math.type and math.type(n) == 'integer' and n == math.mininteger then
		return "-9223372036854775807-1"
	end
	return std.number_text(n)
end
