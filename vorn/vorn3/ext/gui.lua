-- The interface object `@narvel` and the host's markup.
-- It replaces the core's tag-less markup methods of `iface` with the host's
-- tags, numbers link targets through the link dictionary, translates link
-- numbers in incoming commands, answers the host's per-command queries
-- (title, ways, inventory, picture, fading, restart, menu, autosave),
-- dispatches raw input to `@input`, and defines the classes `stat` and `menu`.
-- The markup and the link dictionary are gui/markup.lua; the panels and the
-- host's queries are gui/panels.lua; this file makes the object and hooks.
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
local type, rawget, rawset, select = type, rawget, rawset, select
local pcall = pcall -- taken before a game could replace it

local iface = std.ref '@iface'

-- The markup and the link numbers; the panels and the host's queries.
local markup = require 'gui.markup'
local panels = require 'gui.panels'

local narvel -- the interface object, made below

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
-- The interface object

narvel = std.obj {
	nam = '@narvel',
	{ version_table = { 3, 2, 2 } },
	notitle = false, noways = false, noinv = false, nopic = false,
	nosave = false, noautosave = false,
	fading = panels.default_fading,
	fading_value = 4,
	inv_delim = '\n',
	hinv_delim = ' | ',
	ways_delim = ' | ',
	clipboard = narvel_clipboard,
	wait_use = narvel_wait_use,
	grab_events = narvel_grab_events,
	atleast = panels.atleast,
	version = panels.version,
	need_fading = panels.need_fading,
	restart = panels.restart,
	menu = panels.menu_request,
	autosave = panels.autosave,
	get_title = panels.get_title,
	get_ways = panels.get_ways,
	get_inv = panels.get_inv,
	get_picture = panels.get_picture,
	get_fading = panels.get_fading,
	get_restart = panels.get_restart,
	get_menu = panels.get_menu,
	isEnableSave = function() return not panels.switch_on 'nosave' end,
	isEnableAutosave = function()
		if narvel.__autosave then return true end
		return not panels.switch_on 'noautosave'
	end,
	get_autosave = panels.get_autosave,
	-- The host's copies of the game in memory (undo, reload).
	save_text = function() return std.save_text() end,
	load_text = function(_, text, name) return std.load_text(text, name) end,
	link_keys = markup.link_keys,
	relink = markup.relink,
	-- The host asks for these after every command, beside the status.
	take_warnings = function()
		local taken = std.take_warnings()
		if #taken > 0 then return table.concat(taken, '\n') end
	end,
	ini = function(s)
		s.__need_fading = true
	end,
}
panels.attach(narvel)

if not std.ref '@input' then
	std.obj { nam = '@input' }
end

markup.install()
phrases_and_code_links_are_menus()
iface.xref = markup.xref
iface.cmd = markup.cmd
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
	if made_step == true then markup.clear() end
end)

std.mod_start(markup.clear)

std.mod_done(panels.forget_pictures)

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
