-- Typography of a game's text: em dashes, guillemets, paragraph indents and
-- a game filter, installed as `format` of the namespace; short names for the
-- host markup as functions of `fmt` and as the substitution `$fmt`.
-- Settings of `fmt` (`@format`): para, nopara, para_space, quotes, dash, filter.
local std = vorn

local EM_DASH = '\226\128\148'
local NO_BREAK_SPACE = '\194\160'

local function iface()
	return std.ref '@iface'
end

local fmt

-- Markup name -> method of iface.
local markup = {
	em = 'em', b = 'bold', u = 'under', st = 'st', c = 'center', j = 'just',
	l = 'left', r = 'right', top = 'top', middle = 'middle', bottom = 'bottom',
	nb = 'nb', anchor = 'anchor', img = 'img', imgl = 'imgl', imgr = 'imgr',
	tab = 'tab', y = 'y',
}

local function markup_function(method)
	return function(...)
		local i = iface()
		if ... == fmt then return i[method](i, select(2, ...)) end
		return i[method](i, ...)
	end
end

local function is_utf8()
	local game = std.ref 'game'
	local cp = game and game.codepage
	-- A world that names no code page keeps the default, UTF-8.
	return cp == nil or cp == 'UTF-8' or cp == 'utf-8'
end

-- Where the parameters of the host's tags ("<w:...>", "<g:...>", ...) lie:
-- a list of first and last positions, in order. A backslash escapes the
-- byte after it, as the host reads them.
local function tag_parameters(text)
	local spans, from = {}, 1
	while true do
		local _, e = text:find('<[wgxya]:', from)
		if not e then return spans end
		local j = e + 1
		while j <= #text and text:byte(j) ~= 62 do
			j = j + (text:byte(j) == 92 and 2 or 1)
		end
		if j > #text then return spans end
		spans[#spans + 1] = { e + 1, j - 1 }
		from = j + 1
	end
end

local function dashes(text)
	text = text:gsub('%-+', function(run)
		if #run == 2 then return EM_DASH end
	end)
	local glue = iface():nb('') or ''
	-- The glue is a tag itself: inside another tag's parameter (an unbreakable
	-- stretch is one already) it would break the markup.
	local spans, k = tag_parameters(text), 1
	text = text:gsub('()[ \t]+' .. EM_DASH, function(at)
		while spans[k] and spans[k][2] < at do k = k + 1 end
		if spans[k] and spans[k][1] <= at then return nil end
		return glue .. EM_DASH
	end)
	-- A dash that opens a line, or is glued to its first word, keeps the next word.
	text = text:gsub('^([^ \t\n]-)' .. EM_DASH .. '[ \t]+', '%1' .. EM_DASH .. NO_BREAK_SPACE)
	text = text:gsub('\n([^ \t\n]-)' .. EM_DASH .. '[ \t]+', '\n%1' .. EM_DASH .. NO_BREAK_SPACE)
	return text
end

local function quotes(text)
	text = text:gsub('_"', '\194\171')
	text = text:gsub('"_', '\194\187')
	text = text:gsub('"([^"]*)"', '\194\171%1\194\187')
	text = text:gsub(',,', '\226\128\158')
	text = text:gsub("''", '\226\128\157')
	return text
end

local function paragraph(line, indent, mark)
	if line == '' then return line end
	line = line:gsub('^[ \t]+', '')
	if mark ~= '' and line:sub(1, #mark) == mark then
		return line:sub(#mark + 1)
	end
	return indent .. line
end

local function paragraphs(text)
	local indent = iface():nb(fmt.para_space) or ''
	local mark = type(fmt.nopara) == 'string' and fmt.nopara or ''
	local out = {}
	for line in (text .. '\n'):gmatch('(.-)\n') do
		table.insert(out, paragraph(line, indent, mark))
	end
	return table.concat(out, '\n')
end

local function format(...)
	local text, state = ...
	if text == std then text, state = select(2, ...) end
	if type(text) ~= 'string' then return text end
	if type(fmt.filter) == 'function' then
		text = fmt.filter(text, state)
		if type(text) ~= 'string' then return text end
	end
	if is_utf8() then
		if fmt.dash then text = dashes(text) end
		if fmt.quotes then text = quotes(text) end
	end
	if not state then return text end
	if fmt.para then text = paragraphs(text) end
	return text
end

local settings = {
	nam = '@format',
	para = false,
	nopara = '_',
	para_space = '    ',
	quotes = true,
	dash = true,
	filter = false,
}
for name, method in pairs(markup) do
	settings[name] = markup_function(method)
end
fmt = std.obj(settings)

-- {$fmt NAME WORDS|TEXT}: the markup function NAME called with WORDS, then TEXT.
std.obj {
	nam = '$fmt',
	act = function(_, name, ...)
		local fn = type(name) == 'string' and fmt[name]
		if type(fn) ~= 'function' or fn == std.obj[name] then return name end
		return fn(...)
	end,
}

std.format = format
_G.fmt = fmt
return fmt
