-- vorn2 world: rooms, players and the `game` object; the order of handlers
-- when the player acts on or uses something; the step cycle with its life
-- handlers; the game's initialisation; the world queries and host signals.
--
-- What the other parts use:
--   vorn.room_ops, vorn.player_ops, vorn.game_ops   default operations, set on
--                   each made table when absent (replace entries to change them)
--   vorn.room(v), vorn.player(v)   the constructors behind the globals
--   vorn.player_walk(p, ...), vorn.player_go(p, way), vorn.player_back(p),
--   vorn.player_look(p)  what the player's walk, go, back and look do; the walk
--                   part defines them (the player's methods call them)
--   vorn.check_object(name, o)   the check of an object at initialisation
--   vorn.game_init(load)  the shared part of `game:ini`, also run after a load
--   vorn.compat_names()   the interface level's old global names
--   vorn.game_event(name, ...), vorn.front(e, text)   the game's events (1.6.3+)

local vorn = vorn
local type, tostring, pairs, select = type, tostring, pairs, select
local err = vorn.err
local call = vorn.call
local opairs = vorn.opairs
local ordered_keys, member_of = vorn.ordered_keys, vorn.member_of
local look_keys, life_keys = vorn.key_walker(), vorn.key_walker()

local function join(a, b, sep)
	if a == nil or a == true or a == false then
		if type(b) == "string" then
			return b
		end
		return a
	end
	if type(b) ~= "string" then
		return a
	end
	return a .. (sep or " ") .. b
end
vorn.join_texts = join

-- rooms

local room_ops = {}
vorn.room_ops = room_ops

-- The scene heading: the title, then the description.
function room_ops.scene(self)
	local t = call(self, "nam")
	if t ~= nil then
		t = iface:title(tostring(t))
	end
	local d = call(self, "dsc")
	if type(d) ~= "string" then
		d = nil
	end
	local s = vorn.par(vorn.scene_delim, t, d)
	if s == nil then
		return nil
	end
	return s .. " "
end

-- The descriptions of the room's objects.
function room_ops.look(self)
	local out
	local l = self.obj
	local keys, n = look_keys(l)
	for i = 1, n do
		local o = member_of(l[keys and keys[i] or i])
		if o then
			local s = o:look()
			if type(s) == "string" then
				out = out and (out .. " " .. s) or s
			end
		end
	end
	if out == nil then
		return nil
	end
	return out .. " "
end

function room_ops.save(self, ...)
	if vorn.room_save then
		return vorn.room_save(self, ...)
	end
	return vorn.obj_ops.save(self, ...)
end

function vorn.room(v)
	if type(v) ~= "table" then
		err("No room name in constructor.")
	end
	for name, f in pairs(vorn.room_ops) do
		if v[name] == nil then
			v[name] = f
		end
	end
	v.location_type = true
	v.way = vorn.list(v.way or {})
	return vorn.obj(v)
end
function room(v)
	return vorn.room(v)
end

-- players

local player_ops = {}
vorn.player_ops = player_ops

function player_ops.look(self)
	if vorn.player_look then
		return vorn.player_look(self)
	end
	local r = vorn.ref(self.where)
	if r then
		return r:scene()
	end
end

function player_ops.inv(self)
	return iface:inv(self:str())
end

function player_ops.ways(self)
	local r = vorn.ref(self.where)
	return iface:ways(r and r.way:str())
end

function player_ops.objs(self)
	local r = vorn.ref(self.where)
	return iface:objs(r and r:str())
end

function player_ops.walk(self, ...)
	return vorn.player_walk(self, ...)
end

-- Walks along one of the ways of the player's room; a way that is not
-- there is refused with no text.
function player_ops.go(self, w, ...)
	if vorn.player_go then
		return vorn.player_go(self, w, ...)
	end
	local r = vorn.ref(self.where)
	local way = r and r.way:srch(w)
	if not way then
		return nil, false
	end
	return self:walk(way)
end

function player_ops.back(self, ...)
	return vorn.player_back(self, ...)
end

function player_ops.tag(self)
	return vorn.tag_objects(self)
end

function player_ops.save(self, ...)
	if vorn.player_save then
		return vorn.player_save(self, ...)
	end
	return vorn.obj_ops.save(self, ...)
end

-- The game's event before an action (1.6.3 and above). Answers stop, text:
-- stop is true when the action ends here (text its result).
function vorn.game_event(name, ...)
	if not vorn.api_atleast(1, 6, 3) then
		return false
	end
	local e, s = call(game, name, ...)
	if s == false then
		return true, e
	end
	if e == false then
		return true, nil
	end
	if type(e) == "string" then
		return false, e
	end
	return false, nil
end

-- Puts the event's text (and a blank) in front of a result.
function vorn.front(e, a)
	if e == nil then
		return a
	end
	if type(a) == "string" then
		return e .. " " .. a
	end
	return e .. " "
end
local front = vorn.front

local function here_srch(w)
	local r = vorn.here()
	return r:srch(w)
end

-- Acting on something, in the plain world (below the object module).
function player_ops.action(self, w, ...)
	local target, holder = here_srch(w)
	if target == nil then
		return call(game, "action", w, ...)
	end
	local a, s = call(target, "tak")
	if a ~= nil and a ~= false and s ~= false then
		(vorn.take or take)(target, holder)
	end
	if (a == nil or a == false) and (s == nil or s == false) then
		a, s = call(target, "act", ...)
		if (a == nil or a == false) and s ~= true then
			a, s = call(game, "act", target, ...)
		end
	end
	return a, s
end

-- The first object of a use: in the inventory, else in the room (a scene use).
local function find_use(self, w)
	local o = self:srch(w)
	if o then
		return o, false
	end
	o = here_srch(w)
	if o then
		return o, true
	end
end

function player_ops.use(self, w1, w2, ...)
	local o1, scene = find_use(self, w1)
	if o1 == nil then
		return game.err, false
	end
	if w2 == nil then
		if scene then
			return self:action(w1, ...)
		end
		local a, s = call(o1, "inv", ...)
		if (a == nil or a == false) and s ~= true then
			a, s = call(game, "inv", o1, ...)
		end
		return a, s
	end
	local o2 = here_srch(w2) or self:srch(w2)
	if o2 == nil or o2 == o1 then
		return game.err, false
	end
	local a, s, b
	if not scene or isSceneUse(o1) then
		a, s = call(o1, "use", o2, ...)
		if s ~= false then
			b = call(o2, "used", o1, ...)
		end
	end
	if (a == nil or a == false) and (b == nil or b == false) then
		a = call(game, "use", o1, o2, ...)
	end
	if type(b) ~= "string" then
		return a
	end
	if type(a) ~= "string" then
		return b
	end
	return a .. " " .. b
end

function vorn.player(v)
	if type(v) ~= "table" or v.nam == nil then
		err("No player name in constructor.")
	end
	if v.where == nil then
		v.where = "main"
	end
	v.player_type = true
	for name, f in pairs(vorn.player_ops) do
		if v[name] == nil then
			v[name] = f
		end
	end
	return vorn.obj(v)
end
function player(v)
	return vorn.player(v)
end

-- the game

local game_ops = {}
vorn.game_ops = game_ops

local HELP = "Commands:^\n    look(or just enter), act <on what> (or just what), use <what> [on what], go <where>,^\n"
	.. "    back, inv, way, obj, quit, save <fname>, load <fname>."

function game_ops.ini(self)
	local text = vorn.game_init()
	local intro = vorn.par("^^", iface:title(tostring(call(self, "nam"))), (function()
		local d = call(self, "dsc")
		if type(d) == "string" then
			return d
		end
	end)())
	if type(rawget(_G, "init")) == "function" then
		init()
	end
	return vorn.fmt(vorn.par("^^", intro, text))
end

function game_ops.start(self)
	if type(rawget(_G, "start")) == "function" then
		start()
	end
	vorn.started = true
	if not self.showlast then
		vorn.last_disp(false)
	end
	return vorn.last_disp() or ""
end

function game_ops.step(self)
	self._time = self._time + 1
	return self:life()
end

function game_ops.life(self)
	vorn.in_life_call = true
	vorn.in_life_move = false
	vorn.lifes_op = {}
	vorn.PLAYER_MOVED = PLAYER_MOVED
	local background, priority
	local lifes = self.lifes
	local keys, n = life_keys(lifes)
	for i = 1, n do
		local o = member_of(lifes[keys and keys[i] or i])
		if o and not isDisabled(o) then
			PLAYER_MOVED = false
			local a, s = call(o, "life")
			if PLAYER_MOVED then
				background, priority = nil, nil
				vorn.in_life_move = true
				ACTION_TEXT = a
			elseif s then
				priority = vorn.par(" ", priority, a)
			else
				background = vorn.par(" ", background, a)
			end
		end
	end
	PLAYER_MOVED = vorn.in_life_move
	if not PLAYER_MOVED then
		PLAYER_MOVED = vorn.PLAYER_MOVED
	end
	vorn.PLAYER_MOVED = nil
	vorn.in_life_call = false
	local queued = vorn.lifes_op
	vorn.lifes_op = {}
	for _, op in ipairs(queued) do
		if op[1] == "on" then
			self.lifes:add(op[2], op[3])
		else
			self.lifes:del(op[2])
		end
	end
	return background, priority
end

function game_ops.save(self, ...)
	if vorn.game_save then
		return vorn.game_save(self, ...)
	end
	return nil, false
end

function game_ops.load(self, ...)
	if vorn.game_load then
		return vorn.game_load(self, ...)
	end
	return nil, false
end

local function game_constructor(v)
	if v.nam == nil then
		err("No game name in constructor.")
	end
	if v.pl == nil then
		v.pl = "player"
	end
	if v.lifes == nil then
		v.lifes = {}
	end
	vorn.list(v.lifes)
	if v._scripts == nil then
		v._scripts = {}
	end
	vorn.list(v._scripts)
	if v._time == nil then
		v._time = 0
	end
	if v._running == nil then
		v._running = true
	end
	v.game_type = true
	for name, f in pairs(vorn.game_ops) do
		if v[name] == nil then
			v[name] = f
		end
	end
	return v
end
vorn.game_constructor = game_constructor

-- Deferred to the end of the core's loading, when every part has set its
-- operations (see entry.lua).
function vorn.make_game()
	return game_constructor {
		nam = "NARVEL -- Simple Text Adventure interpreter v" .. vorn.version,
		dsc = HELP,
		pl = "pl",
		codepage = "UTF-8",
		showlast = true,
	}
end

-- queries

function vorn.me()
	return vorn.ref(game.pl)
end

function vorn.here()
	local p = vorn.me()
	return p and vorn.ref(p.where)
end

function vorn.from(w)
	w = vorn.ref(w) or vorn.here()
	return w and vorn.ref(w.__from__)
end

me = function() return vorn.me() end
here = function() return vorn.here() end
from = function(w) return vorn.from(w) end

function where(o)
	if not isObject(o) then
		err("Wrong parameter to where.")
	end
	if isPlayer(o) then
		return vorn.ref(o.where)
	end
	return vorn.ref(o.__where__)
end

function inv()
	return vorn.me().obj
end

function objs(w)
	w = w and vorn.ref(w) or vorn.here()
	return w.obj
end

function ways(w)
	w = w and vorn.ref(w) or vorn.here()
	return w.way
end

vorn.time = function(n)
	local old = game._time
	if type(n) == "number" then
		game._time = n
	end
	return old
end

function live(o)
	o = vorn.ref(o)
	if o and game.lifes:srch(o) then
		return o
	end
	return nil
end

vorn.lifeon = function(o, pos)
	if vorn.in_life_call then
		vorn.lifes_op[#vorn.lifes_op + 1] = { "on", o, pos }
		return
	end
	game.lifes:add(o, pos)
end

vorn.lifeoff = function(o)
	if vorn.in_life_call then
		vorn.lifes_op[#vorn.lifes_op + 1] = { "off", o }
		return
	end
	game.lifes:del(o)
end

lifeon = function(...) return vorn.lifeon(...) end
lifeoff = function(...) return vorn.lifeoff(...) end

vorn.player_moved = function()
	if PLAYER_MOVED then
		return true
	end
	if vorn.in_life_call and vorn.PLAYER_MOVED then
		return true
	end
	return false
end

vorn.life_moved = function()
	return vorn.in_life_move == true
end

local function game_default(name, o)
	local v = vorn.call_bool(o, name)
	if v ~= nil and v ~= false then
		return true
	end
	if v == false then
		return false
	end
	if rawget(_G, "game") == nil then
		return false
	end
	local g = vorn.call_bool(game, name, o)
	return g ~= nil and g ~= false
end

function isSceneUse(o)
	return game_default("scene_use", o)
end

function isForcedsc(r)
	return game_default("forcedsc", r)
end

-- host signals

vorn.autosave = vorn.both_fixed(function(slot)
	game.autosave = true
	game.autosave_slot = slot
end)
autosave = vorn.autosave

vorn.get_autosave = vorn.both_fixed(function()
	return game.autosave, game.autosave_slot
end)

vorn.restart = vorn.both_fixed(function()
	vorn.restart_game = true
end)

vorn.get_restart = vorn.both_fixed(function()
	return vorn.restart_game
end)

-- Per command: an answer is computed at most once between two commands.
function vorn.cacheable(n, f)
	return function(...)
		local c = vorn.cache[n]
		if c == -1 then
			return nil
		end
		if c ~= nil then
			return c
		end
		vorn.cache[n] = -1
		-- (no list of values passed on for the usual queries: the compiler
		-- of LuaJIT follows a call with none or a few)
		local count = select("#", ...)
		local v
		if count == 0 then
			v = f()
		elseif count == 1 then
			local a = ...
			v = f(a)
		else
			v = f(...)
		end
		if v ~= nil then
			vorn.cache[n] = v
		end
		return v
	end
end

vorn.get_picture = vorn.both_fixed(vorn.cacheable("pic", function()
	local r = vorn.here()
	local pic = r and call(r, "pic")
	if pic == nil then
		pic = call(game, "pic")
	end
	return pic
end))

vorn.get_title = vorn.both_fixed(vorn.cacheable("title", function()
	local r = vorn.here()
	return r and call(r, "nam")
end))

-- iterating the globals

function for_each(t, name, f, test, ...)
	if type(t) ~= "table" then
		return
	end
	vorn.for_each_name = name
	local todo = {}
	for k, v in pairs(t) do
		if v ~= _G and (test == nil or test(v)) then
			todo[#todo + 1] = { k, v }
		end
	end
	for _, kv in ipairs(todo) do
		f(kv[1], kv[2], ...)
	end
end

function for_each_object(f, ...) for_each(_G, "_G", f, isObject, ...) end
function for_each_player(f, ...) for_each(_G, "_G", f, isPlayer, ...) end
function for_each_room(f, ...) for_each(_G, "_G", f, isRoom, ...) end
function for_each_list(f, ...) for_each(_G, "_G", f, isList, ...) end
function for_each_codeblock(f, ...) for_each(_G, "_G", f, isCode, ...) end
function for_everything(f, ...) for_each(_G, "_G", f, nil, ...) end

-- initialisation

-- Checks an object named k: its name, a room's lists, and every list it holds.
function vorn.check_object(k, o)
	if o.nam == nil then
		error("No name in " .. tostring(k), 0)
	end
	if isRoom(o) then
		if o.obj == nil then
			error("no obj in room:" .. tostring(k), 0)
		end
		if o.way == nil then
			error("no way in room:" .. tostring(k), 0)
		end
	end
	if isPlayer(o) then
		o.where = vorn.deref(o.where)
	end
	local kn = o.key_name or k
	for name, v in pairs(o) do
		if isList(v) then
			local ok = v.check and v:check(string.format("%s[%q]", tostring(kn), tostring(name)))
			if not ok then
				error("error in list: " .. tostring(call(o, "nam")) .. "." .. tostring(name), 0)
			end
		end
	end
end

function vorn.game_init(load)
	math.randomseed(os.time())
	vorn.rnd(1)
	vorn.rnd(2)
	vorn.rnd(3)
	if type(rawget(_G, "game")) ~= "table" then
		error("No valid 'game' object.", 0)
	end
	if not isPlayer(vorn.me()) then
		error("No valid player.", 0)
	end
	if not isRoom(vorn.here()) then
		error("No valid room.", 0)
	end
	game.pl = vorn.deref(game.pl)
	local p = vorn.me()
	p.where = vorn.deref(p.where)
	for _, f in ipairs(vorn.modules_start) do
		f(load)
	end
	if not load then
		vorn.compat_names()
		for k, v in pairs(_G) do
			if isObject(v) then
				v.key_name = k
			elseif isCode(v) then
				vorn.functions[v].key_name = k
			end
		end
		for_each_object(function(k, o)
			vorn.check_object(k, o)
		end)
		game.key_name = "game"
		vorn.check_object("game", game)
	end
	local text
	for_each_object(function(_, o)
		local a = call(o, "ini", load)
		if type(a) == "string" then
			text = (text or "") .. a
		end
	end)
	vorn.me():tag()
	vorn.initialized = true
	return text
end

-- me, here, player_moved and life_moved take nothing: called as methods of
-- the namespace they ignore it with the rest.
for _, name in ipairs { "from", "time", "lifeon", "lifeoff", "cacheable", "room", "player" } do
	vorn[name] = vorn.both_fixed(vorn[name])
end
