-- The host's markup and the link dictionary, for ext/gui.lua: the markup
-- methods of `iface` with the host's tags, link targets numbered through the
-- dictionary, and link numbers in incoming commands translated back before
-- the core's cmd sees them.
--
-- Gives: install (puts the markup methods into `iface`), xref, cmd,
-- link_keys, relink, clear (empties the dictionary).
local std = vorn
local type, select = type, select
local pcall, error = pcall, error -- taken before a game could replace them

local iface = std.ref '@iface'

------------------------------------------------------------------------
-- Markup

local function paired(tag)
	return function(_, str)
		if type(str) ~= 'string' then return end
		return '<' .. tag .. '>' .. str .. '</' .. tag .. '>'
	end
end

local function nb_escape(str)
	return (str:gsub('\\', '\\\\\\\\'):gsub('>', '\\>'):gsub('%^', '\\^'))
end

local function nb(_, str)
	if type(str) ~= 'string' then return end
	return '<w:' .. nb_escape(str) .. '>'
end

-- Angle brackets become unbreakable words; escapes already present survive.
local function esc(_, str)
	if type(str) ~= 'string' then return str end
	local out, i, n = {}, 1, #str
	while i <= n do
		local c = str:sub(i, i)
		local nxt = str:sub(i + 1, i + 1)
		if c == '\\' and nxt == '\\' then
			out[#out + 1] = '\\\\\\\\\\'
			i = i + 2
		elseif c == '\\' and (nxt == '<' or nxt == '>') then
			out[#out + 1] = c .. nxt
			i = i + 2
		elseif c == '<' or c == '>' then
			out[#out + 1] = '<w:' .. nb_escape(c) .. '>'
			i = i + 1
		else
			out[#out + 1] = c
			i = i + 1
		end
	end
	return table.concat(out)
end

local function picture(suffix)
	return function(_, pic)
		if pic == nil or pic == false then return end
		return '<g:' .. std.tostr(pic) .. suffix .. '>'
	end
end

local TAB_ALIGN = { right = ',right', center = ',center' }
local Y_ALIGN = { middle = ',middle', top = ',top' }

local function tab(_, pos, align)
	if type(pos) == 'number' then pos = std.tostr(pos) end
	if type(pos) ~= 'string' then return end
	return '<x:' .. pos .. (TAB_ALIGN[align] or '') .. '>'
end

local function y(_, pos, align)
	if type(pos) == 'number' then pos = std.tostr(pos) end
	if type(pos) ~= 'string' then return end
	return '<y:' .. pos .. (Y_ALIGN[align] or '') .. '>'
end

local PAIRED = {
	em = 'i', bold = 'b', under = 'u', st = 's',
	center = 'c', just = 'j', left = 'l', right = 'r',
	top = 't', middle = 'm', bottom = 'd',
}

local function install_markup()
	for name, tag in pairs(PAIRED) do
		iface[name] = paired(tag)
	end
	iface.nb = nb
	iface.esc = esc
	iface.anchor = function() return '<a:#>' end
	iface.img = picture ''
	iface.imgl = picture '\\|left'
	iface.imgr = picture '\\|right'
	iface.tab = tab
	iface.y = y
	iface.title = function() end
end

------------------------------------------------------------------------
-- Link dictionary: link keys numbered by their position; not saved.

local links = { keys = {}, index = {} }

local function links_clear()
	links.keys, links.index = {}, {}
end

local function link_number(key)
	local n = links.index[key]
	if not n then
		n = #links.keys + 1
		links.keys[n] = key
		links.index[key] = n
	end
	return n
end

local function link_key(n)
	return links.keys[n]
end

-- The numbered keys of the screen, and that screen's numbers given back: the
-- host keeps them beside a save text, so that a screen it shows again (after
-- a step back) keeps working links.
local function link_keys()
	local keys = {}
	for i = 1, #links.keys do keys[i] = links.keys[i] end
	return keys
end

local function relink(_, keys)
	links_clear()
	if type(keys) ~= 'table' then return end
	for _, key in ipairs(keys) do
		if type(key) == 'string' then link_number(key) end
	end
end

local function running_word()
	return type(std.cmd) == 'table' and std.cmd[1] or nil
end

local function link_word(o, word)
	if word == 'way' then return 'go' end
	if std.is_obj(o, 'menu') or std.is_system(o) then return 'act' end
	if word == 'inv' then return 'use' end
	return 'obj/act'
end

local ARG_TYPES = { string = true, number = true, boolean = true }

local function link_arguments(...)
	local part = ''
	for i = 1, select('#', ...) do
		local a = select(i, ...)
		if not ARG_TYPES[type(a)] then
			std.err('Wrong argument to iface:xref: ' .. std.tostr(a), 3)
		end
		part = part .. ' ' .. std.dump(a)
	end
	return part
end

-- The core hands link texts over unescaped; inside the ways and inventory
-- listings a bare "|" would then split a name, so it goes back escaped there
-- and the panel turns it into a plain "|" again.
local PANELS = { way = true, inv = true }

local function escape_bare_bar(bs)
	if bs == '' then return '\\|' end
end

local function panel_safe(str, word)
	if not PANELS[word] then return str end
	if not str:find('|', 1, true) then return str end
	return (str:gsub('(\\?)|', escape_bare_bar))
end

local function xref(_, str, o, ...)
	if type(str) ~= 'string' then
		std.err('Wrong parameter to iface:xref: ' .. std.tostr(str), 2)
	end
	if not std.is_obj(o) or std.is_obj(o, 'stat') or o:disabled() then
		return str
	end
	local key = std.deref_str(o)
	if select('#', ...) > 0 then key = key .. link_arguments(...) end
	local word = running_word()
	return '<a:' .. link_word(o, word) .. ' ' .. link_number(key) .. '>' .. panel_safe(str, word) .. '</a>'
end

------------------------------------------------------------------------
-- Link-number translation in front of the core's cmd.

local function as_key(word)
	local n = std.tonum(word)
	if n == nil then return word end
	return link_key(n)
end

local function translate_use(arg)
	local parts = {}
	for part in (arg .. ','):gmatch('([^,]*),') do
		parts[#parts + 1] = part
	end
	local keys = {}
	for i, part in ipairs(parts) do
		if i <= 2 then keys[i] = as_key(part) else keys[i] = part end
	end
	-- join gives nothing when the first number was dropped
	return std.join(keys, ',')
end

local TRANSLATED = { act = true, go = true, use = true }

local function translate(inp)
	if type(inp) ~= 'string' then return inp end
	-- the panels' commands and most others pass unchanged, unsplit
	if not TRANSLATED[inp:match('[^ ]+')] then return inp end
	local words = {}
	for w in inp:gmatch('[^ ]+') do words[#words + 1] = w end
	local word = words[1]
	local n = #words
	if n < 2 then return word end
	local arg
	if word == 'use' then
		arg = translate_use(words[2])
	else
		arg = as_key(words[2])
	end
	-- a dropped number takes the rest along: the command has no object then
	if arg == nil then return word end
	words[2] = arg
	return table.concat(words, ' ', 1, n)
end

local core_cmd = iface.cmd

-- A command that raises changed nothing the player sees, so the numbers of
-- the screen keep working; that matters after a load that fails once the
-- reset is done, since going back to the running game starts it anew.
local function kept_links(keys, index, ok, ...)
	if not ok then
		links.keys, links.index = keys, index
		error((...), 0)
	end
	return ...
end

local function cmd(self, inp)
	if self ~= iface then inp = self end
	return kept_links(links.keys, links.index, pcall(core_cmd, iface, translate(inp)))
end

return {
	install = install_markup,
	xref = xref,
	cmd = cmd,
	link_keys = link_keys,
	relink = relink,
	clear = links_clear,
}
