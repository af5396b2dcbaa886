-- The interface object `@narvel` and the host's markup.
-- It replaces the core's tag-less markup methods of `iface` with the host's
-- tags, numbers link targets through the link dictionary, translates link
-- numbers in incoming commands, answers the host's per-command queries
-- (title, ways, inventory, picture, fading, restart, menu, autosave),
-- dispatches raw input to `@input`, and defines the classes `stat` and `menu`.
--
-- Members of `@narvel` made here: version_table, notitle, noways, noinv,
-- nopic, nosave, noautosave, fading, fading_value, inv_delim, hinv_delim,
-- ways_delim, clipboard, wait_use, grab_events; atleast, version, need_fading,
-- restart, menu, autosave; get_title, get_ways, get_inv, get_picture,
-- get_fading, get_restart, get_menu, isEnableSave, isEnableAutosave,
-- get_autosave. Request variables: __need_fading, __restart, __menu,
-- __autosave, __autosave_slot.
-- Every function of `@narvel` may be called as a method or plainly.
local std = vorn
local type, rawget, rawset, select, tostring = type, rawget, rawset, select, tostring
local pcall, error = pcall, error -- taken before a game could replace them

local iface = std.ref '@iface'

-- The games catalogue named in the version error.
local CATALOGUE = 'https://narvel.example/games'

local narvel -- the interface object, made below

-- Drops a leading `@narvel` so that narvel:f(x) and narvel.f(x) agree.
local function args(...)
	if (...) == narvel and select('#', ...) > 0 then
		return select(2, ...)
	end
	return ...
end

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

local function is_menu(o)
	return std.is_obj(o, 'menu') and true or false
end

local function link_word(o)
	local word = running_word()
	if word == 'way' then return 'go' end
	if is_menu(o) or std.is_system(o) then return 'act' end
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

local function panel_safe(str)
	if not PANELS[running_word()] then return str end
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
	local key = std.deref_str(o) .. link_arguments(...)
	return '<a:' .. link_word(o) .. ' ' .. link_number(key) .. '>' .. panel_safe(str) .. '</a>'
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
	local words = {}
	for w in inp:gmatch('[^ ]+') do words[#words + 1] = w end
	local word = words[1]
	if not TRANSLATED[word] then return inp end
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

------------------------------------------------------------------------
-- Raw input to `@input`

local INPUT_METHODS = { kbd = 'key', mouse = 'click', finger = 'finger', event = 'event' }

local function dispatch_input(kind, ...)
	local receiver = std.ref '@input'
	if not receiver then return end
	local name = INPUT_METHODS[kind]
	if not name or type(receiver[name]) ~= 'function' then return end
	return receiver[name](receiver, ...)
end

local function input(...)
	if (...) == iface then return dispatch_input(select(2, ...)) end
	return dispatch_input(...)
end

------------------------------------------------------------------------
-- Classes `stat` and `menu`

std.stat = std.class({
	__stat_type = true,
}, std.obj)

local menu_act

local function menu_use(s, ...)
	local text, verdict
	if s.menu ~= nil then
		text, verdict = std.call(s, 'menu', ...)
	elseif s.act ~= menu_act then
		text, verdict = std.call(s, 'act', ...)
	end
	if text == nil and not verdict then
		return true, false
	end
	return text, verdict
end

-- Links to menus are "act" links, also in the inventory panel, so a click
-- on a menu that has only a `menu` handler must reach that handler too.
-- Without one it answers as an absent handler would (no text, no yes), so
-- the world's default act runs.
menu_act = function(s, ...)
	if s.menu ~= nil then return menu_use(s, ...) end
	return false
end

std.menu = std.class({
	__menu_type = true,
	new = function(self, v)
		if type(v) ~= 'table' then
			std.err('Wrong argument to std.menu:' .. std.tostr(v), 2)
		end
		return std.obj.new(self, v)
	end,
	inv = menu_use,
	act = menu_act,
}, std.obj)

-- Dialog phrases and the code-link object answer as menus.
local function phrases_and_code_links_are_menus()
	local phr = rawget(std, 'phr')
	if type(phr) == 'table' and getmetatable(phr) then
		getmetatable(phr).__index = std.menu
		rawset(phr, '__parent', std.menu)
	end
	local code_link = std.ref '@'
	if code_link and getmetatable(code_link) == std.obj then
		setmetatable(code_link, std.menu)
	end
end

------------------------------------------------------------------------
-- Switches and panels

local function switch_on(name)
	local v = narvel[name]
	if type(v) == 'function' then v = v(narvel) end
	return v == true
end

-- One replacement table per delimiter, made once.
local unescape_tables = {}

local function unescape_delims(str, delim)
	if type(delim) ~= 'string' then
		return (str:gsub('(\\?)|', function(bs)
			if bs == '\\' then return '|' end
			return delim
		end))
	end
	if not str:find('|', 1, true) then return str end
	local r = unescape_tables[delim]
	if not r then
		r = { ['\\'] = '|', [''] = delim }
		unescape_tables[delim] = r
	end
	return (str:gsub('(\\?)|', r))
end

-- The panel's own command empties the per-command cache; the player's
-- command keeps its cache, so each panel is computed once per command.
local function panel_text(word)
	local cache = std.cache
	local text = iface:cmd(word)
	std.cache = cache
	if type(text) ~= 'string' then return end
	return (text:gsub('\n$', ''))
end

local function compute_ways()
	local text = panel_text 'way'
	if not text then return end
	return iface:center(unescape_delims(text, narvel.ways_delim))
end

local inv_horizontal = false

local function compute_inv()
	local text = panel_text 'inv'
	if not text then return end
	local delim = inv_horizontal and narvel.hinv_delim or narvel.inv_delim
	return unescape_delims(text, delim)
end

local function compute_title()
	local room = std.here()
	if not room then return end
	local title = std.titleof(room)
	if title == nil then return end
	return iface:fmt(iface:bold(std.tostr(title)), false)
end

-- Held so that a sprite shown as the picture is not collected meanwhile.
local shown_picture

local function compute_picture()
	-- No world runs when the game's main file failed to load.
	if not std.game then return end
	local room = std.here()
	local pic
	if std.is_obj(room) then pic = std.call(room, 'pic') end
	if pic == nil then pic = std.call(std.game, 'pic') end
	shown_picture = pic
	if pic == nil then return end
	return std.tostr(pic)
end

local cached_title = std.cacheable('title', compute_title)
local cached_ways = std.cacheable('ways', compute_ways)
local cached_inv = std.cacheable('inv', compute_inv)
local cached_picture = std.cacheable('pic', compute_picture)

local function get_title()
	if switch_on 'notitle' then return end
	return cached_title()
end

local function get_ways()
	if switch_on 'noways' then return end
	return cached_ways()
end

local function get_inv(...)
	if switch_on 'noinv' then return end
	inv_horizontal = args(...) == true
	return cached_inv()
end

local function get_picture()
	if switch_on 'nopic' then return end
	return cached_picture()
end

------------------------------------------------------------------------
-- Fading

local last_faded_picture -- nil: no picture decided yet

local function default_fading()
	local pic = narvel.get_picture()
	if type(pic) == 'string' and pic:find('spr:', 1, true) == 1 then pic = 'spr:' end
	local player = std.me()
	local scene = player and player:need_scene()
	if scene or narvel.__need_fading or pic ~= last_faded_picture then
		last_faded_picture = pic
		return true
	end
end

local function get_fading()
	local f = narvel.fading
	if type(f) == 'function' then f = f() end
	if not f then return false end
	return true, narvel.fading_value
end

------------------------------------------------------------------------
-- Version checks

local function atleast(...)
	local want = { args(...) }
	local have = narvel.version_table
	for i = 1, math.max(#want, #have) do
		-- only a missing position counts as 0; a false is not a number
		local w, h = want[i], have[i] or 0
		if w == nil then w = 0 end
		if type(w) ~= 'number' then return false end
		if w > h then return false end
		if w < h then return true end
	end
	return true
end

local function version(...)
	if select('#', args(...)) == 0 then return narvel.version_table end
	if atleast(...) then return end
	local want = { args(...) }
	for i = 1, select('#', args(...)) do
		if type(want[i]) ~= 'number' then
			std.err('Wrong narvel.version argument: ' .. std.tostr(want[i]), 2)
		end
	end
	local parts = {}
	for i, v in ipairs(want) do parts[i] = std.tostr(v) end
	std.err('The game requires narvel engine of version ' .. table.concat(parts, '.')
		.. ' or higher.\n\t\t' .. CATALOGUE, 2)
end

------------------------------------------------------------------------
-- Requests

local function need_fading(...)
	local prev = narvel.__need_fading
	if select('#', args(...)) > 0 then narvel.__need_fading = args(...) end
	return prev
end

local function restart(...)
	narvel.__restart = args(...) ~= false
end

local function menu_request(...)
	local name = args(...)
	if select('#', args(...)) == 0 or name == nil then
		name = 'main'
	elseif name ~= false and type(name) ~= 'string' then
		name = 'toggle'
	end
	narvel.__menu = name
end

local function autosave(...)
	narvel.__autosave = true
	narvel.__autosave_slot = args(...)
end

local function get_restart()
	local r = narvel.__restart or false
	narvel.__restart = false
	return r
end

local function get_menu()
	local m = narvel.__menu
	narvel.__menu = nil
	return m
end

local function get_autosave()
	return narvel.__autosave or false, narvel.__autosave_slot
end

------------------------------------------------------------------------
-- The interface object

narvel = std.obj {
	nam = '@narvel',
	{ version_table = { 3, 2, 2 } },
	notitle = false, noways = false, noinv = false, nopic = false,
	nosave = false, noautosave = false,
	fading = default_fading,
	fading_value = 4,
	inv_delim = '\n',
	hinv_delim = ' | ',
	ways_delim = ' | ',
	clipboard = narvel_clipboard,
	wait_use = narvel_wait_use,
	grab_events = narvel_grab_events,
	atleast = atleast,
	version = version,
	need_fading = need_fading,
	restart = restart,
	menu = menu_request,
	autosave = autosave,
	get_title = get_title,
	get_ways = get_ways,
	get_inv = get_inv,
	get_picture = get_picture,
	get_fading = get_fading,
	get_restart = get_restart,
	get_menu = get_menu,
	isEnableSave = function() return not switch_on 'nosave' end,
	isEnableAutosave = function()
		if narvel.__autosave then return true end
		return not switch_on 'noautosave'
	end,
	get_autosave = get_autosave,
	-- The host's copies of the game in memory (undo, reload).
	save_text = function() return std.save_text() end,
	load_text = function(_, text, name) return std.load_text(text, name) end,
	link_keys = link_keys,
	relink = relink,
	-- The host asks for these after every command, beside the status.
	take_warnings = function()
		local taken = std.take_warnings()
		if #taken > 0 then return table.concat(taken, '\n') end
	end,
	ini = function(s)
		s.__need_fading = true
	end,
}

if not std.ref '@input' then
	std.obj { nam = '@input' }
end

install_markup()
phrases_and_code_links_are_menus()
iface.xref = xref
iface.cmd = cmd
iface.input = input

------------------------------------------------------------------------
-- Module hooks

std.mod_init(function()
	rawset(_G, 'narvel', narvel)
	rawset(_G, 'stat', std.stat)
	rawset(_G, 'menu', std.menu)
	require 'sandbox'
end)

-- The command that starts the game keeps the request `ini` made, so its
-- screen, the first, fades.
std.mod_cmd(function()
	local game = std.game
	if game and not game.__started then return end
	narvel.__need_fading = false
end)

std.mod_step(function(made_step)
	if made_step == true then links_clear() end
end)

std.mod_start(links_clear)

std.mod_done(function()
	last_faded_picture = nil
	shown_picture = nil
end)

std.mod_save(function()
	-- a copy the host keeps in memory is no save of the player's
	if std.__memory_save then return end
	narvel.__autosave = false
	narvel.__autosave_slot = nil
end)

rawset(_G, 'stat', std.stat)
rawset(_G, 'menu', std.menu)

if DEBUG then
	local ok, e = pcall(require, 'dbg')
	if not ok then std.dprint('Can not load the debugger: ' .. std.tostr(e)) end
end
