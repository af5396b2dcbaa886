-- The panels and the host's per-command queries, for ext/gui.lua: the title,
-- ways, inventory and picture answers (each once per command), fading, the
-- version checks, and the requests (fading, restart, menu, autosave) that the
-- host takes after a command.
--
-- Gives: attach (the interface object these read and answer for), switch_on,
-- default_fading, forget_pictures, and the members atleast, version,
-- need_fading, restart, menu_request, autosave, get_title, get_ways, get_inv,
-- get_picture, get_fading, get_restart, get_menu, get_autosave.
local std = vorn
local type, select = type, select

local iface = std.ref '@iface'

-- The games catalogue named in the version error.
local CATALOGUE = 'https://narvel.example/games'

local narvel -- the interface object, attached by ext/gui.lua

-- Drops a leading `@narvel` so that narvel:f(x) and narvel.f(x) agree.
local function args(...)
	if (...) == narvel and select('#', ...) > 0 then
		return select(2, ...)
	end
	return ...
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
	-- one trailing line break goes
	if text:byte(-1) == 10 then return text:sub(1, -2) end
	return text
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

return {
	attach = function(o) narvel = o end,
	switch_on = switch_on,
	default_fading = default_fading,
	-- A world that ends lets go of its pictures.
	forget_pictures = function()
		last_faded_picture = nil
		shown_picture = nil
	end,
	atleast = atleast,
	version = version,
	need_fading = need_fading,
	restart = restart,
	menu_request = menu_request,
	autosave = autosave,
	get_title = get_title,
	get_ways = get_ways,
	get_inv = get_inv,
	get_picture = get_picture,
	get_fading = get_fading,
	get_restart = get_restart,
	get_menu = get_menu,
	get_autosave = get_autosave,
}
