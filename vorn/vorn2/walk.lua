-- The "walk" module (interface level 1.2.0 and above): the walk with the
-- after-move handlers `left` and `entered`, the game's `onwalk` event, visit
-- counts, walking in, out and back, and a "look" that starts the game.
--
-- It replaces, for every player (they reach these through vorn at call time):
--   vorn.go(pl, where, back, noenter, noexit, nodsc)   the walk, through the
--       wrapper that prints its text into the running handler's context, or
--       marks that handler as having acted when the walk says nothing
--   vorn.player_walk, vorn.player_back, vorn.player_look
-- and defines the globals (and vorn members) walk, walkin, walkout, walkback,
-- back, visited, visits; change_pl walks the player in without leaving or
-- entering. Players made from now on get the walk's look whatever they gave.
local vorn = vorn
local type = type

local function is_room(v)
	return type(v) == "table" and v.location_type == true
end

local function is_dialog(v)
	return type(v) == "table" and v.dialog_type == true
end

local is_vroom = vorn.walk_is_vroom

-- From 2.4.0 on, a walk started inside another one is told by PLAYER_MOVED
-- (cleared for the walk, true once a nested walk completed); below, by the
-- player's room having changed.
local function moved_by_flag()
	return vorn.api_atleast(2, 4, 0)
end

-- An exit or enter handler refuses with status false; from 1.3.0 on also by
-- answering false alone.
local function refuses(t, v)
	return v == false or (v == nil and t == false and vorn.api_atleast(1, 3, 0))
end

-- Tells a room of the move. The player stands in `at` meanwhile and in
-- `after` when it is done, also when the handler raises: the walk is over.
local function tell(pl, at, after, room, handler, flag, arg)
	pl.where = vorn.deref(at)
	vorn[flag] = true
	local ok, t = vorn.pcall(vorn.call, room, handler, arg)
	vorn[flag] = false
	pl.where = vorn.deref(after)
	if not ok then
		error(t, 0)
	end
	return t
end

-- A refused walk: the flag of a move as it was before (from 2.4.0 on), and
-- the refusal's text (with its status when the walk is a nested one).
local function refused(by_flag, moved_before, outer, t, v)
	if by_flag then
		PLAYER_MOVED = moved_before or PLAYER_MOVED
	end
	if outer then
		return t
	end
	return t, v
end

-- The walk of player pl to `where` (run by walk_run, which says whether it is
-- the outermost walk). Nested walks (from an exit or enter handler) do not
-- tell the rooms; the outermost one tells the room first left and the room
-- finally reached, and counts the arrival.
local function walk_body(outer, pl, where, back, noenter, noexit, nodsc)
	if where == nil then
		if outer then
			return nil
		end
		return nil, false
	end
	local to, from = vorn.walk_check(pl, where, "left or entered")
	local by_flag = moved_by_flag()
	local moved_before = PLAYER_MOVED
	if by_flag then
		PLAYER_MOVED = false
	end
	local etxt, ev
	local jumped = false
	if not is_vroom(to) and not vorn.in_exit_call and not noexit then
		vorn.in_exit_call = true
		etxt, ev = vorn.call(from, "exit", to)
		vorn.in_exit_call = false
		if refuses(etxt, ev) then
			return refused(by_flag, moved_before, outer, etxt, ev)
		end
		local now = vorn.ref(pl.where)
		if is_room(now) and ((by_flag and PLAYER_MOVED) or (not by_flag and now ~= from)) then
			jumped = true
			to = now
		end
	end

	if not is_vroom(to) then
		pl.where = vorn.deref(to)
	end

	local ntxt, nv
	if not jumped and not noenter then
		ntxt, nv = vorn.call(to, "enter", from)
		if refuses(ntxt, nv) then
			pl.where = vorn.deref(from)
			local t = vorn.par("^^", etxt, ntxt)
			if t == nil then
				t = ntxt
			end
			return refused(by_flag, moved_before, outer, t, nv)
		end
	end

	local scene
	if by_flag then
		scene = not PLAYER_MOVED
	else
		scene = vorn.ref(pl.where) == to
	end
	local txt = vorn.par("^^", etxt, ntxt)
	if not back then
		to.__from__ = vorn.deref(from)
	end
	if outer then
		vorn.in_walk_call = false
		vorn.walk_arrived()
	end
	PLAYER_MOVED = true
	if scene and not nodsc then
		vorn.need_scene()
	end
	if not outer then
		return txt
	end

	local reached = vorn.ref(pl.where)
	local ltxt, ntxt2
	if not noexit then
		ltxt = tell(pl, from, reached, from, "left", "in_onexit_call", reached)
	end
	if not noenter then
		ntxt2 = tell(pl, reached, reached, reached, "entered", "in_entered_call", from)
	end
	txt = vorn.par("^^", txt, ltxt, ntxt2)
	reached.__visited = (reached.__visited or 0) + 1
	if is_dialog(reached) and not vorn.api_atleast(1, 6, 3) and type(reached.rescan) == "function" then
		reached:rescan()
	end
	return txt
end

-- The walk through its wrapper: inside a handler its text is printed there
-- too, and a walk that says nothing still counts as the handler's action;
-- outside any handler such a walk answers true.
vorn.go = function(pl, where, back, noenter, noexit, nodsc)
	local a, b = vorn.walk_run(walk_body, pl, where, back, noenter, noexit, nodsc)
	local ctx = vorn.cctx()
	if type(a) == "string" then
		if ctx then
			vorn.p(a)
		end
	elseif b == nil then
		if ctx then
			ctx.action = true
		else
			a = true
		end
	end
	return a, b
end

-- The player's walk: the game's onwalk event first (from 1.6.3 on), which
-- may stop the walk or say something before it.
vorn.player_walk = function(pl, where, ...)
	local before
	if vorn.api_atleast(1, 6, 3) then
		local e, s = vorn.call(game, "onwalk", vorn.ref(where) or where, ...)
		if s == false then
			return e
		end
		if e == false then
			return nil
		end
		if type(e) == "string" then
			before = e
			if vorn.cctx() then
				vorn.p(e)
			end
		end
	end
	local a, b = vorn.go(pl, where, ...)
	if before then
		if type(a) == "string" then
			a = before .. " " .. a
		else
			a = before
		end
	end
	return a, b
end

vorn.player_back = function()
	vorn.err("Do not use vorn.me():back(). It's deprecated.")
end

-- The first look starts the game: the player walks into its own room (its
-- enter and entered run, it counts one arrival); later ones only redraw.
vorn.player_look = function(pl)
	if not vorn.started then
		game:start()
	end
	if game._time == 0 then
		local a, b = vorn.go(pl, pl.where, false, false, true)
		return a, b
	end
	vorn.need_scene()
	if vorn.api_atleast(1, 3, 5) then
		return true
	end
end

vorn.switch_walk = function(p)
	local a, b = vorn.go(p, p.where, false, true, true)
	return a, b
end

local function came_from()
	local r = vorn.here()
	if type(r) ~= "table" then
		return nil
	end
	return vorn.ref(r.__from__)
end

vorn.walk = vorn.both(function(where, ...)
	local a, b = vorn.me():walk(where, ...)
	return a, b
end)

vorn.walkin = vorn.both(function(where)
	local a, b = vorn.me():walk(where, false, false, true)
	return a, b
end)

vorn.walkout = vorn.both(function(where)
	if where == nil then
		where = came_from()
	end
	local a, b = vorn.me():walk(where, true, true, false, true)
	return a, b
end)

vorn.walkback = vorn.both(function(where)
	if where == nil then
		where = came_from()
	end
	local a, b = vorn.me():walk(where, true)
	return a, b
end)

-- Back from a dialog to a room is walking out (the room is not entered
-- again); any other back is a walk back.
vorn.back = vorn.both(function(where)
	if where == nil then
		where = came_from()
	end
	local a, b
	if is_dialog(vorn.here()) and not is_dialog(vorn.ref(where)) then
		a, b = vorn.walkout(where)
	else
		a, b = vorn.walkback(where)
	end
	return a, b
end)

vorn.visited = vorn.both(function(w)
	local r
	if w == nil then
		r = vorn.here()
	else
		r = vorn.ref(w)
		if r == nil then
			return nil
		end
	end
	if not is_room(r) then
		vorn.err("Wrong parameter to visited.")
	end
	return r.__visited
end)

vorn.visits = vorn.both(function(w)
	local n = vorn.visited(w)
	return n or 0
end)

walk, walkin, walkout, walkback = vorn.walk, vorn.walkin, vorn.walkout, vorn.walkback
back, visited, visits = vorn.back, vorn.visited, vorn.visits

-- Every player made from now on looks the walk's way.
player = vorn.inherit(player, function(v)
	if type(v) == "table" then
		v.look = function(s, ...)
			local a, b = vorn.player_look(s, ...)
			return a, b
		end
	end
	return v
end)

-- Each command starts without a pending scene.
iface.cmd = vorn.hook(iface.cmd, function(f, ...)
	NEED_SCENE = nil
	return f(...)
end)

-- The screen after a command: the room's heading when a walk asked for it
-- (or the room always shows it). After a move, what happened on the way
-- comes first, then the new room.
function iface.fmt(_, word, state, moved, act, prio, objs, bg)
	local heading
	if state then
		act, prio, bg = txtem(act), txtem(prio), txtem(bg)
		local r = vorn.here()
		if type(r) == "table" and (NEED_SCENE or isForcedsc(r)) then
			heading = r:scene()
		end
	end
	local d = vorn.scene_delim
	local s
	if moved then
		s = vorn.par(d, act, heading, prio, objs, bg)
	else
		s = vorn.par(d, heading, act, prio, objs, bg)
	end
	if s == nil then
		return nil
	end
	return vorn.fmt(s .. "^")
end
