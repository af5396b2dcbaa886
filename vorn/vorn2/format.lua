-- Typographic dressing of the screens of a vorn2 game: a filter of the
-- game's own, dashes, quotes and indented paragraphs, applied in that order
-- to what the scene formatter gives, and only for commands that change the
-- game's state (so panels and the title stay as they are). The modules
-- "dash", "quotes" and "para" load this one and switch one feature on.
--
-- The global object `format`: para, para_space (the indent), quotes, dash
-- (each a value or a handler), nopara (the mark that keeps a paragraph from
-- being indented) and filter (a function of the text). Dashes and quotes
-- need the UTF-8 code page; paragraphs do not.
local vorn = vorn
local type, pairs, tostring = type, pairs, tostring

local EM_DASH = "\226\128\148"
local OPEN_QUOTE, CLOSE_QUOTE = "\194\171", "\194\187"
local LOW_QUOTES, HIGH_QUOTES = "\226\128\158", "\226\128\157"

local SAVED = { para = true, para_space = true, quotes = true, dash = true, nopara = true }

local function quoted(s)
	if type(vorn.quote) == "function" then
		return vorn.quote(s)
	end
	return string.format("%q", s)
end

local function save(self, name, h)
	for k, v in pairs(self) do
		if SAVED[k] then
			h:write("format[" .. quoted(k) .. "] = " .. (vorn.tostring(v) or "nil") .. ";\n")
		end
	end
end

format = {
	nam = "format",
	object_type = true,
	system_type = true,
	para = false,
	para_space = "    ",
	quotes = false,
	dash = false,
	nopara = "_",
	save = save,
}
local format = format

-- Two hyphens between other characters, or at the very start; longer runs
-- stay. A character next to a replaced pair cannot start the next pair.
local function dashes(s)
	s = s:gsub("([^%-])%-%-([^%-])", "%1" .. EM_DASH .. "%2")
	return (s:gsub("^%-%-([^%-])", EM_DASH .. "%1"))
end

local function quotes(s)
	s = s:gsub('_"', OPEN_QUOTE):gsub('"_', CLOSE_QUOTE)
	s = s:gsub('"([^"]*)"', OPEN_QUOTE .. "%1" .. CLOSE_QUOTE)
	return (s:gsub(",,", LOW_QUOTES):gsub("''", HIGH_QUOTES))
end

-- Each line with something on it is a paragraph: its leading blanks become
-- the indent, unless the mark follows them, which goes with the blanks.
local function paragraphs(s)
	local mark = format.nopara
	local indent = txtnb(tostring(format.para_space)) or ""
	local out = {}
	for line in (s .. "\n"):gmatch("([^\n]*)\n") do
		local body = line:gsub("^[ \t]+", "")
		if body == "" then
			out[#out + 1] = line
		elseif type(mark) == "string" and mark ~= "" and body:sub(1, #mark) == mark then
			out[#out + 1] = body:sub(#mark + 1)
		else
			out[#out + 1] = indent .. body
		end
	end
	return table.concat(out, "\n")
end

local function utf8_page()
	local page = type(game) == "table" and game.codepage
	return page == "UTF-8" or page == "utf-8"
end

local function on(name)
	return vorn.call_bool(format, name) and true or false
end

vorn.fmt = vorn.hook(vorn.fmt, function(previous, ...)
	local r = previous(...)
	if type(r) ~= "string" or not vorn.state then
		return r
	end
	if type(format.filter) == "function" then
		r = format.filter(r)
		if type(r) ~= "string" then
			return r
		end
	end
	if on("dash") and utf8_page() then
		r = dashes(r)
	end
	if on("quotes") and utf8_page() then
		r = quotes(r)
	end
	if on("para") then
		r = paragraphs(r)
	end
	return r
end)

return format
