-- The vorn2 host bridge: the host's markup in place of the core's plain-text
-- methods of `iface`, links that carry a command word and an object's number,
-- the title, ways and inventory panels, the fading decision, raw input for the
-- object `input`, menus and status objects, and a scene formatter that keeps
-- runs of blanks.
--
-- What it sets on `game`: hinting, showlast, gui (the settings below), fading
-- (the default decision) and, at run time, lastpic.
-- `game.gui`: fading, ways_delim, inv_delim, hinv_delim, hideways, hideinv,
-- hidetitle (values, or handlers called with the settings table), is_fading.
-- Host queries (members of `vorn`, so of `narvel`): get_title, get_ways,
-- get_inv, get_fading, isEnableSave, isEnableAutosave; `input` of `iface`.
-- Globals for games: menu, stat, isMenu, isStatus, MENU_TAG_ID; the standard
-- object `input`, made anew at every init.
local vorn = vorn
local type, tostring, tonumber, pairs, select = type, tostring, tonumber, pairs, select
local rawget = rawget
local floor = math.floor
local find, gsub, sub = string.find, string.gsub, string.sub
local concat = table.concat

local both = vorn.both
local ordered_keys, found_at = vorn.ordered_keys, vorn.found_at
local way_keys, held_keys = vorn.key_walker(), vorn.key_walker()

local function global(name)
	return rawget(_G, name)
end

local function disabled(o)
	local d = o._disabled
	return d == true or d == -1
end

-- Whole numbers as digits on every Lua (5.4 would write 3.0); the texts of
-- the numbers met are kept (the memory is dropped whole when it grows large).
local number_texts, number_count = {}, 0

local function number_text(n)
	if type(n) == "number" and n == floor(n) and n > -1e15 and n < 1e15 then
		local text = number_texts[n]
		if text == nil then
			text = string.format("%d", n)
			if number_count >= 4096 then
				number_texts, number_count = {}, 0
			end
			number_texts[n] = text
			number_count = number_count + 1
		end
		return text
	end
	return tostring(n)
end

------------------------------------------------------------------------
-- Markup

local function nb_escape(s)
	return (s:gsub("\\", "\\\\\\\\"):gsub(">", "\\>"):gsub("%^", "\\^"))
end

local function nb(_, s)
	if type(s) ~= "string" then
		return nil
	end
	return "<w:" .. nb_escape(s) .. ">"
end

-- A value that is not nil gives the pair of tags; only a text goes between.
local function paired(tag)
	return function(_, s)
		if s == nil then
			return nil
		end
		return "<" .. tag .. ">" .. (type(s) == "string" and s or "") .. "</" .. tag .. ">"
	end
end

local PAIRED = {
	em = "i", bold = "b", under = "u", st = "s",
	center = "c", just = "j", left = "l", right = "r",
	top = "t", middle = "m", bottom = "d",
}

local function picture(suffix)
	return function(_, pic)
		if type(pic) == "number" then
			pic = number_text(pic)
		end
		if type(pic) ~= "string" then
			return nil
		end
		return "<g:" .. pic .. suffix .. ">"
	end
end

local TAB_ALIGN = { right = ",right", center = ",center" }
local Y_ALIGN = { middle = ",middle", top = ",top" }

local function position(tag, aligns)
	return function(_, pos, align)
		if type(pos) == "number" then
			pos = number_text(pos)
		end
		if type(pos) ~= "string" then
			return nil
		end
		return "<" .. tag .. ":" .. pos .. (aligns[align] or "") .. ">"
	end
end

local function enum(_, n, s)
	if n == nil or s == nil then
		return nil
	end
	return number_text(n) .. nb(nil, " - ") .. tostring(s)
end

------------------------------------------------------------------------
-- Links

-- What a list member stands for: the object, or what its key name names
-- (members may be key names while the object module is not loaded).
local function member(v)
	if type(v) == "table" then
		return v
	end
	return vorn.ref(v, true)
end

-- Whether the list holds `o` among its enabled members.
local function list_holds(list, o)
	if type(list) ~= "table" then
		return false
	end
	local hint = found_at[o]
	if hint ~= nil and rawget(list, hint) == o then
		return not disabled(o)
	end
	local keys, n = way_keys(list)
	for i = 1, n do
		local m = member(list[keys and keys[i] or i])
		if m == o and not disabled(m) then
			return true
		end
	end
	return false
end

-- The holders already searched by the search under way (a weak table of
-- stamps, so that no table is made per search).
local searched = setmetatable({}, { __mode = "k" })
local search_stamp = 0

-- Whether `o` is among the enabled members of `list` (not below a member
-- that takes no number), at any depth. The members themselves are looked
-- at first; only when `o` is not one of them does the search go deeper.
local function reaches(list, o, stamp)
	local hint = found_at[o]
	if hint ~= nil and rawget(list, hint) == o and not disabled(o) and o.id ~= false then
		return true
	end
	local keys, n = held_keys(list)
	local deeper = false
	for i = 1, n do
		local m = member(list[keys and keys[i] or i])
		if type(m) == "table" and not disabled(m) and m.id ~= false then
			if m == o then
				return true
			end
			if not deeper and type(m.obj) == "table" and searched[m] ~= stamp then
				deeper = true
			end
		end
	end
	if not deeper then
		return false
	end
	for i = 1, n do
		local m = member(list[keys and keys[i] or i])
		if type(m) == "table" and not disabled(m) and m.id ~= false then
			local inner = m.obj
			if type(inner) == "table" and searched[m] ~= stamp then
				searched[m] = stamp
				if reaches(inner, o, stamp) then
					return true
				end
			end
		end
	end
	return false
end

-- Whether `holder` holds `o`, as the numbering goes: depth first through
-- the enabled objects, not below an object that takes no number.
local function holds(holder, o)
	local list = type(holder) == "table" and holder.obj
	if type(list) ~= "table" then
		return false
	end
	search_stamp = search_stamp + 1
	searched[holder] = search_stamp
	return reaches(list, o, search_stamp)
end

local function is_menu(o)
	return type(o) == "table" and o.menu_type and true or false
end

local function is_status(o)
	return type(o) == "table" and o.status_type and true or false
end

local function scene_use(o)
	local f = global("isSceneUse")
	return type(f) == "function" and f(o) and true or false
end

-- A menu's "act" is searched for in the player's room only, so a menu that
-- the player carries is reached through "use", which looks in the inventory
-- first and runs the same handler.
local function menu_word(o)
	local room, player = vorn.here(), vorn.me()
	if room and holds(room, o) then
		return "act "
	end
	if player and holds(player, o) then
		return "use "
	end
	return "act "
end

-- The command word of a link; `on_way` tells whether the room's ways hold
-- the object (nil when that is not known yet).
local function link_word(o, code_link, numbered, room, on_way)
	if type(room) == "table" then
		if on_way == nil then
			on_way = list_holds(room.way, o)
		end
		if on_way then
			return "go "
		end
	end
	if is_menu(o) then
		return menu_word(o)
	end
	if scene_use(o) then
		return "use "
	end
	if code_link and not numbered then
		return "act "
	end
	return ""
end

local function link_arguments(...)
	local part = ""
	for i = 1, select("#", ...) do
		local a = select(i, ...)
		part = part .. "," .. (type(a) == "number" and number_text(a) or tostring(a))
	end
	return part
end

-- Numbers carry a leading "0", so that a command naming the number never
-- finds an object whose name is that bare number first.
local function xref(_, text, what, ...)
	local o = vorn.ref(what)
	if type(o) ~= "table" or not o.object_type or is_status(o) then
		return text
	end
	-- An object out of reach (or disabled) keeps the number it had when it
	-- was last shown, which may by now be another's: a click on it could
	-- only reach the wrong one. A code link is named by its reference then.
	-- Only what the last numbering reached has a number of this screen: the
	-- room's objects, its ways and the inventory.
	local code_link = o.xaction_type and true or false
	local player = vorn.me()
	local room = player and vorn.ref(player.where)
	local numbered, on_way = false, nil
	local id = o.id
	if id and not disabled(o) then
		if type(room) == "table" then
			on_way = list_holds(room.way, o)
			numbered = on_way
		end
		if not numbered then
			-- Either search may answer; what the last numbering counted after
			-- the ways (the inventory) is looked for in the inventory first.
			local after_ways = global("MENU_TAG_ID")
			local in_room = type(room) == "table"
			local in_inventory = type(player) == "table"
			if type(id) == "number" and type(after_ways) == "number" and id > after_ways then
				numbered = in_inventory and holds(player, o) or in_room and holds(room, o)
			else
				numbered = in_room and holds(room, o) or in_inventory and holds(player, o)
			end
		end
	end
	if not numbered and not code_link then
		return text
	end
	local word = link_word(o, code_link, numbered, room, on_way)
	local target
	if not numbered then
		target = word .. tostring(vorn.deref(what))
	else
		target = word .. "0" .. number_text(o.id)
	end
	if select("#", ...) == 0 then
		return "<a:" .. target .. ">" .. tostring(text) .. "</a>"
	end
	return "<a:" .. target .. link_arguments(...) .. ">" .. tostring(text) .. "</a>"
end

------------------------------------------------------------------------
-- Raw input for the object `input`

local INPUT_METHODS = { kbd = "key", mouse = "click", finger = "finger", event = "event" }

local function dispatch_input(kind, ...)
	local receiver = global("input")
	if type(receiver) ~= "table" then
		return nil
	end
	local name = INPUT_METHODS[kind]
	local method = name and receiver[name]
	if type(method) ~= "function" then
		return nil
	end
	return method(receiver, ...)
end

local function input(self, ...)
	if self == iface then
		return dispatch_input(...)
	end
	return dispatch_input(self, ...)
end

------------------------------------------------------------------------
-- Scene formatting that keeps runs of blanks

local function settle(bs, c)
	if bs == "\\" then
		return c
	end
	if c == "^" then
		return "\n"
	end
	return c
end

-- The markup writes a floated picture as "<g:PIC\|left>" so that the panels
-- do not split it; in a step's text (no panel) the bar goes plain, as the
-- host reads it.
local function plain_picture_bars(s)
	return (s:gsub("(<g:[^>]-)\\|(left>)", "%1|%2"):gsub("(<g:[^>]-)\\|(right>)", "%1|%2"))
end

-- Every "^" a line break (the text holds no backslash): the carets are few,
-- so they are found one by one rather than by a pattern tried at every byte.
local function carets_to_breaks(s)
	local at = find(s, "^", 1, true)
	if not at then
		return s
	end
	local parts, count, from = {}, 0, 1
	repeat
		count = count + 1
		parts[count] = sub(s, from, at - 1)
		from = at + 1
		at = find(s, "^", from, true)
	until not at
	parts[count + 1] = sub(s, from)
	return concat(parts, "\n")
end

-- Each step runs only when the text holds what it replaces.
local function format_one(s)
	if find(s, "\t", 1, true) then
		s = gsub(s, "\t", " ")
	end
	if find(s, "\n", 1, true) or find(s, "\r", 1, true) then
		s = gsub(s, "[\r\n]+", " ")
	end
	if find(s, "\\", 1, true) then
		s = gsub(s, "(\\?)([\\%^])", settle)
	else
		s = carets_to_breaks(s)
	end
	if vorn.state and find(s, "<g:", 1, true) then
		s = plain_picture_bars(s)
	end
	return s
end

local function fmt(...)
	if select("#", ...) == 1 then
		local v = ...
		if type(v) == "string" then
			return format_one(v)
		end
		return nil
	end
	local out
	for i = 1, select("#", ...) do
		local v = select(i, ...)
		if type(v) == "string" then
			out = (out or "") .. format_one(v)
		end
	end
	return out
end

------------------------------------------------------------------------
-- Panels

-- The settings as the bridge first set them, for a game that dropped them.
local DEFAULTS = {
	fading = 4,
	ways_delim = " | ",
	inv_delim = "\n",
	hinv_delim = " | ",
	hideways = false,
	hideinv = false,
	hidetitle = false,
}

local function settings()
	local gui = type(game) == "table" and game.gui
	if type(gui) == "table" then
		return gui
	end
	return DEFAULTS
end

local function switch_on(name)
	return vorn.call_value(settings(), name) and true or false
end

-- Unescaped bars separate entries; "\|" is a bar inside an entry.
-- (The callback is made apart, so that split_entries itself makes no
-- closure: the common texts hold no backslash and need none.)
local function split_escaped(s, delim)
	return (gsub(s, "(\\?)|", function(bs)
		if bs == "\\" then
			return "|"
		end
		return delim
	end))
end

local function split_entries(s, delim)
	if not find(s, "|", 1, true) then
		return s
	end
	if type(delim) == "string" and not find(s, "\\", 1, true) then
		return (gsub(s, "|", (gsub(delim, "%%", "%%%%"))))
	end
	return split_escaped(s, delim)
end

-- The panel's own command empties the per-command cache; the cache of the
-- player's command is put back, so each panel is built once per command and
-- the inventory keeps the layout it was first asked for.
local function panel_command(word)
	local cache = vorn.cache
	if type(cache) ~= "table" then
		return (iface:cmd(word))
	end
	local kept = {}
	for k, v in pairs(cache) do
		kept[k] = v
	end
	local text = iface:cmd(word)
	for k in pairs(cache) do
		cache[k] = nil
	end
	for k, v in pairs(kept) do
		cache[k] = v
	end
	vorn.cache = cache
	return text
end

local function compute_title()
	local room = vorn.here()
	if type(room) ~= "table" then
		return nil
	end
	local title
	if vorn.api_atleast(1, 2, 0) then
		title = vorn.dispof(room)
	else
		title = vorn.call(room, "nam")
	end
	if type(title) ~= "string" or title == "" then
		return title
	end
	-- The formatting module leaves a text alone while the state flag is clear.
	vorn.state = false
	title = vorn.fmt(title) or ""
	title = "<c><b>" .. title .. "</b></c>"
	if not find(title, "\\|", 1, true) then
		return title
	end
	return (gsub(title, "\\|", "|"))
end

local function compute_ways()
	local text = panel_command("way")
	if type(text) ~= "string" or text == "" then
		return text
	end
	if sub(text, -1) == "\n" then
		text = sub(text, 1, -2)
	end
	return iface:center(split_entries(text, settings().ways_delim))
end

local inv_horizontal = false

local function compute_inv()
	local text = panel_command("inv")
	if type(text) ~= "string" then
		return text
	end
	local gui = settings()
	if sub(text, -1) == "\n" then
		text = sub(text, 1, -2)
	end
	return split_entries(text, inv_horizontal and gui.hinv_delim or gui.inv_delim)
end

local cached = {}

local function cached_value(name, compute)
	local f = cached[name]
	if not f then
		f = vorn.cacheable(name, compute)
		cached[name] = f
	end
	return f()
end

local function get_title()
	if switch_on("hidetitle") then
		return nil
	end
	return cached_value("title", compute_title)
end

local function get_ways()
	if switch_on("hideways") then
		return nil
	end
	return cached_value("ways", compute_ways)
end

local function get_inv(horizontal)
	if switch_on("hideinv") then
		return nil
	end
	inv_horizontal = horizontal and true or false
	return cached_value("inv", compute_inv)
end

------------------------------------------------------------------------
-- Fading

-- A number alone means "fade, with this value"; anything else stands.
local function fading_answer(a, b)
	if b == nil and tonumber(a) ~= nil then
		return true, tonumber(a)
	end
	return a, b
end

local function is_fading()
	local room = vorn.here()
	if type(room) ~= "table" or not room.location_type then
		return false
	end
	local a, b = vorn.call_value(room, "fading")
	if a then
		return fading_answer(a, b)
	end
	return fading_answer(vorn.call_value(game, "fading"))
end

-- The step count at the last decision: the counter stays at 1 through the
-- refusals that follow the first screen, and only the first screen fades.
local decided_time

-- The game's default decision: a load, the first step, a move or a new
-- picture fade; what changed nothing does not.
local function default_fading(g)
	g = type(g) == "table" and g or game
	local pic = vorn.get_picture()
	local time, last_time = g._time, decided_time
	if vorn.cmd == "load" then
		decided_time = time
		g.lastpic = pic
		return true
	end
	if not vorn.state then
		return false
	end
	decided_time = time
	if time == 1 and last_time ~= 1 then
		g.lastpic = pic
		return true
	end
	local moved = vorn.player_moved() or pic ~= g.lastpic
	g.lastpic = pic
	return moved and true or false
end

local function get_fading()
	local gui = settings()
	if gui.is_fading == nil then
		gui = DEFAULTS
	end
	local a, b = vorn.call_value(gui, "is_fading")
	if a and b == nil then
		b = gui.fading
	end
	return a, b
end

------------------------------------------------------------------------
-- Menus and status objects

-- Numbers the inventory as the core numbers it, continuing after the room's
-- objects and ways (MENU_TAG_ID), depth first through enabled objects.
local function tag_list(list, n)
	if type(list) ~= "table" then
		return n
	end
	for _, v in vorn.opairs(list) do
		local o = type(v) == "table" and v or vorn.ref(v, true)
		if type(o) == "table" and not disabled(o) and o.id ~= false then
			n = n + 1
			o.id = n
			n = tag_list(o.obj, n)
		end
	end
	return n
end

local function renumber_inventory()
	local player = vorn.me()
	if type(player) == "table" then
		tag_list(player.obj, tonumber(global("MENU_TAG_ID")) or 0)
	end
end

-- The `inv` and `act` of a menu: its `menu` handler; nothing to show keeps
-- the screen, so only the inventory is numbered again.
local function menu_handler(self, ...)
	local text, status = vorn.call(self, "menu", ...)
	if status == nil then
		status = true
	end
	if type(text) ~= "string" then
		renumber_inventory()
	end
	return text, status
end

function vorn.menu_save(self, name, h, need)
	if need then
		print("Warning: menu " .. tostring(name) .. " can not be saved!")
		return
	end
	vorn.savemembers(h, self, name, false)
end

function menu(v)
	v.menu_type = true
	if v.inv == nil then
		v.inv = menu_handler
	end
	if v.act == nil then
		v.act = menu_handler
	end
	if v.save == nil then
		v.save = vorn.menu_save
	end
	return obj(v)
end

function isMenu(v)
	return is_menu(v)
end

function stat(v)
	v.status_type = true
	return obj(v)
end

function isStatus(v)
	return is_status(v)
end

------------------------------------------------------------------------
-- In place

for name, tag in pairs(PAIRED) do
	iface[name] = paired(tag)
end
iface.nb = nb
iface.img = picture("")
iface.imgl = picture("\\|left")
iface.imgr = picture("\\|right")
iface.tab = position("x", TAB_ALIGN)
iface.y = position("y", Y_ALIGN)
iface.anchor = function() return "<a:#>" end
iface.enum = enum
iface.title = function() return nil end
iface.inv = function(_, s) return s end
iface.ways = function(_, s) return s end
iface.xref = xref
iface.input = input

vorn.fmt = fmt
vorn.get_title = both(get_title)
vorn.get_ways = both(get_ways)
vorn.get_inv = both(get_inv)
vorn.get_fading = both(get_fading)

-- The core's save permissions, asked at the time of the query.
local function permission(name)
	return both(function()
		local f = global(name)
		if type(f) ~= "function" then
			return true
		end
		return f()
	end)
end
if vorn.isEnableSave == nil then
	vorn.isEnableSave = permission("isEnableSave")
end
if vorn.isEnableAutosave == nil then
	vorn.isEnableAutosave = permission("isEnableAutosave")
end

MENU_TAG_ID = 1000000

game.hinting = true
game.showlast = true
game.fading = default_fading
DEFAULTS.is_fading = is_fading
game.gui = {}
for k, v in pairs(DEFAULTS) do
	game.gui[k] = v
end

vorn.objects.input = function()
	return obj { nam = "input", system_type = true }
end

-- Under the host's DEBUG the debugging tool joins the game when it first
-- starts, once the game's files have set its interface level.
if rawget(_G, "DEBUG") then
	vorn.module_start(function(load)
		if not load then
			vorn.require("dbg")
		end
	end)
end
