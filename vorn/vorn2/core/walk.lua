-- vorn2 walking between rooms, the core's form (interface levels below 1.2.0;
-- the "walk" module replaces the walk, the player's walk, back and look).
--
-- What the other parts use:
--   vorn.go(pl, where, back)        the walk of player pl to the room `where`:
--                                   text (or nil) and status, false when refused
--   vorn.walk(where)                the current player walks, then the objects
--                                   are numbered anew (the global `walk`)
--   vorn.back()                     the current player's back (the global `back`)
--   vorn.change_pl(p)               make p the current player and walk it home
--   vorn.player_walk(pl, where, ...), vorn.player_go(pl, way), vorn.player_back(pl)
--                                   the player's walk, go and back operations;
--                                   players reach them through vorn at call time,
--                                   so the module's versions replace them for all
--   vorn.walk_run(body, pl, ...)    runs body(outermost, pl, ...) as one walk: sets
--                                   in_walk_call for the outermost walk and clears
--                                   every walk flag when it ends, also by an error;
--                                   an error before vorn.walk_arrived() was called
--                                   puts the player back where the walk started
--   vorn.walk_check(pl, where, onexit_name)
--                                   the target room and the room left, or raises
--                                   the walk's errors at the game's line
-- Flags of the walk in progress: vorn.in_walk_call, in_exit_call (an exit handler
-- runs), in_onexit_call and in_entered_call (left / entered run; set by the module).
local vorn = vorn
local type, tostring = type, tostring

vorn.in_walk_call = false
vorn.in_exit_call = false
vorn.in_onexit_call = false
vorn.in_entered_call = false

local function is_room(v)
	return type(v) == "table" and v.location_type == true
end

local function is_dialog(v)
	return type(v) == "table" and v.dialog_type == true
end

local function is_vroom(v)
	return type(v) == "table" and v.vroom_type == true
end
vorn.walk_is_vroom = is_vroom

-- A value as the walk's error messages name it: a key name, else the name.
local function named(v)
	if type(v) == "table" then
		if type(v.key_name) == "string" then
			return v.key_name
		end
		if v.nam ~= nil then
			return tostring(v.nam)
		end
	end
	return tostring(v)
end

local function clear_flags()
	vorn.in_walk_call = false
	vorn.in_exit_call = false
	vorn.in_onexit_call = false
	vorn.in_entered_call = false
end

local arrived -- the outermost walk has moved the player for good

function vorn.walk_arrived()
	arrived = true
end

-- The outermost walk clears the walk flags however it ends: done, refused,
-- or stopped by an error in a handler. Left set, they would make every later
-- walk a nested one (no left, no entered, no visits) and keep the next exit
-- handler from being asked. A walk stopped by an error before it arrived
-- leaves the player in the room it started from.
local function walk_run(body, pl, ...)
	if vorn.in_walk_call then
		return body(false, pl, ...)
	end
	vorn.in_walk_call = true
	-- a walk from left or entered is an outermost one too, inside another
	local outer_arrived = arrived
	arrived = false
	local start = type(pl) == "table" and pl.where
	local ok, a, b = vorn.pcall(body, true, pl, ...)
	local done = arrived
	arrived = outer_arrived
	if not ok then
		if not done and start then
			pl.where = start
		end
		clear_flags()
		error(a, 0)
	end
	vorn.in_walk_call = false
	return a, b
end
vorn.walk_run = walk_run

-- The rooms of a walk, checked: the target and the room the player leaves.
-- `handlers` names the after-move handlers a walk must not start from.
local function walk_check(pl, where, handlers)
	local to = vorn.ref(where)
	if not is_room(to) then
		vorn.err("Trying to go nowhere: " .. named(where))
	end
	local from = vorn.ref(pl.where)
	if not is_room(from) then
		vorn.err("Trying to go from nowhere: " .. named(pl.where))
	end
	if vorn.in_onexit_call or vorn.in_entered_call then
		vorn.err("Do not walk from the " .. handlers .. " handler of " .. named(from)
			.. "; walk from its exit or enter handler instead.")
	end
	return to, from
end
vorn.walk_check = walk_check

local function scene_of(r)
	if type(r.scene) == "function" then
		return r:scene()
	end
	return r.scene
end

-- The core's walk of player pl to `where`; `back` walks backwards (the room's
-- `__from__` stays, and leaving a dialog backwards does not enter the room).
local function core_walk(outer, pl, where, back)
	if where == nil then
		if outer then
			return nil
		end
		return nil, false
	end
	local to, from = walk_check(pl, where, "onexit or entered")
	local etxt, ev
	if not is_vroom(to) and not vorn.in_exit_call then
		vorn.in_exit_call = true
		etxt, ev = vorn.call(from, "exit", to)
		vorn.in_exit_call = false
		if ev == false then
			return etxt, ev
		end
	end
	local ntxt, nv
	local scene = false
	if not (back and is_dialog(from) and not is_dialog(to)) then
		ntxt, nv = vorn.call(to, "enter", vorn.deref(from))
		if nv == false then
			return ntxt, nv
		end
		scene = true
		local now = vorn.ref(pl.where)
		if now ~= from and is_room(now) then
			-- the enter handler sent the player on: stay where it went
			to = now
			scene = false
		end
	end
	local txt = vorn.par("^^", etxt, ntxt)
	if not back then
		to.__from__ = vorn.deref(from)
	end
	pl.where = vorn.deref(to)
	if outer then
		vorn.in_walk_call = false
		vorn.walk_arrived()
	end
	PLAYER_MOVED = true
	if scene then
		return vorn.par("^^", txt, scene_of(to))
	end
	return txt
end

vorn.go = function(pl, where, back)
	local a, b = walk_run(core_walk, pl, where, back)
	return a, b
end

vorn.player_walk = function(pl, where, back)
	local a, b = vorn.go(pl, where, back)
	return a, b
end

-- The player's "go": only to one of the current room's ways.
vorn.player_go = function(pl, way)
	local r = vorn.ref(pl.where)
	if type(r) ~= "table" or type(r.way) ~= "table" or type(r.way.srch) ~= "function" then
		return nil, false
	end
	local w = r.way:srch(way)
	if w == nil then
		return nil, false
	end
	local a, b = pl:walk(vorn.ref(w) or w)
	return a, b
end

vorn.player_back = function(pl)
	local r = vorn.ref(pl.where)
	local a, b = pl:walk(type(r) == "table" and r.__from__ or nil, true)
	return a, b
end

vorn.walk = vorn.both(function(where, ...)
	local pl = vorn.me()
	local a, b = pl:walk(where, ...)
	pl = vorn.me()
	if type(pl) == "table" and type(pl.tag) == "function" then
		pl:tag()
	end
	return a, b
end)

vorn.back = vorn.both(function()
	local a, b = vorn.me():back()
	return a, b
end)

-- Players walk home when switched to; the core asks the handlers as usual,
-- the module walks in without leaving or entering.
local function switch_walk(p)
	local a, b = p:walk(p.where)
	return a, b
end
vorn.switch_walk = switch_walk

vorn.change_pl = vorn.both(function(p)
	local o = vorn.ref(p)
	if type(o) ~= "table" or type(o.key_name) ~= "string" then
		vorn.err("Wrong player name in change_pl...")
	end
	game.pl = o.key_name
	local a, b = vorn.switch_walk(o)
	return a, b
end)

walk = vorn.walk
back = vorn.back
change_pl = vorn.change_pl
