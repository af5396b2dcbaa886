-- vorn3 text helpers: strip, join, split (UTF-8 separators taken whole),
-- esc and unesc. Loaded right after the kernel, whose `both` and
-- `trim_bytes` they use.
--
-- Members other parts use:
--   std.strip(s), std.join(t, sep), std.split(s, sep), std.esc(s, sym), std.unesc(s, sym)
local std = vorn
local type, tostring = type, tostring
local trim_bytes = std.trim_bytes

local BLANK = { [32] = true, [9] = true }

local function set(name, f)
	std[name] = std.both(f)
end

local function strip(s)
	if type(s) == "number" then
		s = tostring(s)
	elseif type(s) ~= "string" then
		return nil
	end
	return trim_bytes(s, BLANK)
end
set("strip", strip)

set("join", function(t, sep)
	if type(t) ~= "table" or type(t[1]) ~= "string" then
		return nil
	end
	return table.concat(t, sep or " ")
end)

-- End (exclusive) of the UTF-8 character that starts at byte i: the lead byte
-- and the continuation bytes after it.
local function char_end(s, i)
	local j = i + 1
	local b = s:byte(j)
	while b and b >= 128 and b < 192 do
		j = j + 1
		b = s:byte(j)
	end
	return j
end

-- A separator set holding UTF-8 characters: each counts whole, so that its
-- bytes cut no other character that shares them.
local function split_chars(s, sep, words)
	local set_of = {}
	local i = 1
	while i <= #sep do
		local j = char_end(sep, i)
		set_of[sep:sub(i, j - 1)] = true
		i = j
	end
	local start = 1
	i = 1
	while i <= #s do
		local j = char_end(s, i)
		if set_of[s:sub(i, j - 1)] then
			if i > start then
				words[#words + 1] = strip(s:sub(start, i - 1))
			end
			start = j
		end
		i = j
	end
	if start <= #s then
		words[#words + 1] = strip(s:sub(start))
	end
	return words
end

set("split", function(s, sep)
	local words = {}
	if type(s) == "number" then
		s = tostring(s)
	elseif type(s) ~= "string" then
		return words
	end
	sep = sep or " "
	if sep:find("[\128-\255]") then
		return split_chars(s, sep, words)
	end
	local set_chars = sep:gsub("%W", "%%%0")
	for run in s:gmatch("[^" .. set_chars .. "]+") do
		words[#words + 1] = strip(run)
	end
	return words
end)

local function pattern_quote(c)
	return (c:gsub("%W", "%%%0"))
end

-- The replacements of esc and unesc for each symbol, made once: a table
-- given to gsub, not a function made on every call. Games use a few
-- symbols; a game that makes up many only starts the tables afresh.
local esc_replacements, unesc_replacements, replacements_made = {}, {}, 0

local function remember(cache, sym, r)
	replacements_made = replacements_made + 1
	if replacements_made > 64 then
		esc_replacements, unesc_replacements, replacements_made = {}, {}, 1
		cache = cache == "esc" and esc_replacements or unesc_replacements
	elseif cache == "esc" then
		cache = esc_replacements
	else
		cache = unesc_replacements
	end
	cache[sym] = r
	return r
end

local function esc_replacement(sym)
	return esc_replacements[sym]
		or remember("esc", sym, { pattern = "(\\?)" .. pattern_quote(sym), [""] = "\\" .. sym, ["\\"] = "\\\\" .. sym })
end

set("esc", function(s, sym)
	if type(s) ~= "string" then
		return s
	end
	sym = sym or std.delim
	if not s:find(sym, 1, true) then
		return s
	end
	local r = esc_replacement(sym)
	return (s:gsub(r.pattern, r))
end)

-- unesc for a symbol of several bytes (a UTF-8 character), which one
-- pattern item cannot match.
local function unesc_long(s, sym)
	local out, i, n = {}, 1, #sym
	while true do
		local j = s:find("\\", i, true)
		if not j then
			break
		end
		out[#out + 1] = s:sub(i, j - 1)
		if s:sub(j + 1, j + n) == sym then
			out[#out + 1] = sym
			i = j + 1 + n
		elseif s:sub(j + 1, j + 1) == "\\" then
			out[#out + 1] = "\\"
			i = j + 2
		else
			out[#out + 1] = "\\"
			i = j + 1
		end
	end
	out[#out + 1] = s:sub(i)
	return table.concat(out)
end

set("unesc", function(s, sym)
	if type(s) ~= "string" then
		return s
	end
	sym = sym or std.delim
	if not s:find("\\", 1, true) then
		return s
	end
	if #sym > 1 then
		return unesc_long(s, sym)
	end
	-- an escape of anything else stays as it is (gsub keeps a match the
	-- table has no entry for)
	local r = unesc_replacements[sym] or remember("unesc", sym, { [sym] = sym, ["\\"] = "\\" })
	return (s:gsub("\\(.)", r))
end)
