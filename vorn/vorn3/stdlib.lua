-- The vorn3 standard library: the globals games write with (constructors, output,
-- world verbs), the `path` class and the link object "@" with its `xact` table.
-- It keeps no state: every verb resolves its arguments and forwards to a method of
-- an object, room, player, list or the world.
local std = vorn
local type, tostr, unpack = type, tostring, std.unpack or unpack or table.unpack

local lib = {}

local function pack(...)
	return { n = select('#', ...), ... }
end

-- Runtime frames are skipped when an error is attributed, so the message names
-- the game's line whatever the depth; `lvl` only matters for game callers.
local function fail(msg, v, lvl)
	std.err(msg .. tostr(v), lvl + 1)
	return nil
end

-- The world object, also while the game's own `init` runs (before `std.game` is set).
local function world()
	return std.game or std.ref 'game'
end

local function me()
	return std.me()
end

local function here()
	return std.here()
end

local function is_list(v)
	return type(v) == 'table' and std.is_obj(v, 'list') == true
end

local function is_object(v)
	return type(v) == 'table' and std.is_obj(v) == true
end

local function is_room(v)
	return type(v) == 'table' and std.is_obj(v, 'room')
end

local function is_player(v)
	return type(v) == 'table' and std.is_obj(v, 'player')
end

-- Resolution by reference only (object, name or number). A table is given back as it
-- is, so the caller's type test reports it; `ref` would raise its own error first.
local function by_ref(v)
	if type(v) == 'table' then
		return v
	end
	if v == nil then
		return nil
	end
	return std.ref(v)
end

-- `v` by reference (`default()` when it is missing) when `valid` holds for it;
-- otherwise a failure with `msg`, which names the verb.
local function checked_ref(v, valid, default, msg, lvl)
	if v == nil then
		return default()
	end
	local o = by_ref(v)
	if not valid(o) then
		return fail(msg, v, lvl + 1)
	end
	return o
end

-- The one rule by which verbs take an object: a tag is searched in the current room,
-- then in the player; anything else by reference. `lvl` points the error at the game.
local function resolve(w, lvl)
	if std.is_tag(w) then
		local o = here():lookup(w) or me():lookup(w)
		if not o then
			return fail("Wrong tag: ", w, lvl + 1)
		end
		return o
	end
	local o
	if type(w) == 'table' then
		o = std.is_obj(w) and w or nil
	elseif w ~= nil then
		o = std.ref(w)
	end
	if not is_object(o) then
		return fail("Wrong object: ", w, lvl + 1)
	end
	return o
end

-- Calls a method of the object `w` names; with errors switched off a wrong name
-- only reports, and the verb gives nothing.
local function on_object(w, method, ...)
	local o = resolve(w, 3)
	if o then
		return o[method](o, ...)
	end
end

-- Calls a method of the world about every live object (`w` missing) or about the
-- object `w` names.
local function on_world(method, w)
	local g = world()
	if w == nil then
		return g[method](g)
	end
	local o = resolve(w, 3)
	if o then
		return g[method](g, o)
	end
end

function lib.object(w)
	return resolve(w, 2)
end

-- Walk verbs name a way by tag among the current room's ways only. A second
-- result true tells that the tag was missing (and reported).
local function way_target(w, lvl)
	if std.is_tag(w) then
		local o = here().way:lookup(w)
		if not o then
			return fail("Can not found tag: ", w, lvl + 1), true
		end
		return o
	end
	return w
end

-- A verb called from inside a handler prints its text there, as `p` would.
local function echo(txt, ...)
	if type(txt) == 'string' and std.cctx() then
		std.p(txt)
	end
	return txt, ...
end

-- Runs `go(player, target)` unless the way's tag was missing: with `noerror`
-- that was reported once and no walk is made.
local function walk_to(w, go)
	local t, missing = way_target(w, 3)
	if missing then
		return
	end
	return echo(go(me(), t))
end

function lib.walk(w, doexit, doenter, dofrom)
	return walk_to(w, function(pl, t)
		return pl:walk(t, doexit, doenter, dofrom)
	end)
end

function lib.walkin(w, dofrom)
	return walk_to(w, function(pl, t)
		return pl:walkin(t, dofrom)
	end)
end

function lib.walkout(w, dofrom)
	return walk_to(w, function(pl, t)
		return pl:walkout(t, dofrom)
	end)
end

function lib.walkback(w)
	return walk_to(w, function(pl, t)
		return pl:walkout(t, false)
	end)
end

function lib.life_walk(w, ...)
	local flags = pack(...)
	return walk_to(w, function(pl, t)
		local g = world()
		g:reaction(false)
		g:events(false, false)
		return pl:walk(t, unpack(flags, 1, flags.n))
	end)
end

-- Queries ------------------------------------------------------------------------

function lib.from(w)
	local r = checked_ref(w, is_room, here, "Wrong argument to from(): ", 2)
	return r and r:from()
end

-- `visits` and `visited` take a way's tag like the walk verbs do.
local function visit_room(w)
	if w == nil then
		return here()
	end
	local t, missing = way_target(w, 3)
	if missing then
		return nil
	end
	return resolve(t, 3)
end

-- Only rooms count visits; any other object was never entered.
function lib.visits(w)
	local r = visit_room(w)
	return is_room(r) and r:visits() or 0
end

function lib.visited(w)
	local r = visit_room(w)
	if is_room(r) then
		return r:visited()
	end
end

-- A search place: a list (searched at its top level), or an object by reference.
local function search_place(wh, msg, lvl)
	if is_list(wh) then
		return wh
	end
	return checked_ref(wh, is_object, here, msg, lvl + 1)
end

function lib.seen(w, wh)
	local place = search_place(wh, "Wrong 2-nd argument to seen(): ", 2)
	if place then
		return place:srch(w)
	end
end

function lib.lookup(w, wh)
	local place = search_place(wh, "Wrong 2-nd argument to lookup(): ", 2)
	if place then
		return place:lookup(w)
	end
end

function lib.ways(w)
	local r = checked_ref(w, is_room, here, "Wrong 2-nd argument to ways(): ", 2)
	return r and r.way
end

function lib.objs(w)
	local o = checked_ref(w, is_object, here, "Wrong 2-nd argument to objs(): ", 2)
	return o and o.obj
end

function lib.inspect(w)
	local o, l, i = here():srch(w)
	if o then
		return o, l, i
	end
	return me():srch(w)
end

function lib.have(w)
	return me():have(w)
end

function lib.inroom(w, t)
	return on_object(w, 'inroom', t)
end

function lib.where(w, t)
	return on_object(w, 'where', t)
end

function lib.closed(w)
	return on_object(w, 'closed')
end

function lib.disabled(w)
	return on_object(w, 'disabled')
end

function lib.empty(w, ...)
	-- no object: the current room's own `empty`, with the further arguments (a
	-- dialog takes a phrase there)
	if w == nil then
		return here():empty(...)
	end
	return on_object(w, 'empty', ...)
end

function lib.actions(w, kind, v)
	return on_object(w, 'actions', kind, v)
end

function lib.live(w)
	return on_world('live', w)
end

function lib.player_moved(p)
	local o = checked_ref(p, is_player, me, "Wrong argument to player_moved(): ", 2)
	return o and o:moved()
end

function lib.inv(p)
	local o = checked_ref(p, is_player, me, "Wrong argument to inv(): ", 2)
	return o and o:inventory()
end

function lib.time(n)
	return world():time(n)
end

-- State changes --------------------------------------------------------------------

function lib.enable(w)
	return on_object(w, 'enable')
end

function lib.disable(w)
	return on_object(w, 'disable')
end

function lib.open(w)
	return on_object(w, 'open')
end

function lib.close(w)
	return on_object(w, 'close')
end

-- The target of `place`, `put` and `drop`: a table as it is, anything else by the
-- object rule. It is checked before anything moves, so a wrong target loses nothing.
local function place_target(wh, lvl)
	if wh == nil then
		return here()
	end
	if type(wh) ~= 'table' then
		wh = resolve(wh, lvl + 1)
	end
	if not (is_object(wh) or is_list(wh)) then
		return fail("Wrong 2-nd argument to place(): ", wh, lvl + 1)
	end
	return wh
end

local function add_to(o, t)
	if is_list(t) then
		return t:add(o)
	end
	return t.obj:add(o)
end

-- A player is not carried: it walks there, with no exit or enter steps.
local function move_player(o, t, lvl)
	if not is_object(t) then
		return fail("Wrong 2-nd argument to place(): ", t, lvl + 1)
	end
	o:walk(t, false, false)
	return o
end

-- `place` takes the object out of everywhere it was; `put` leaves it there too.
local function place(w, wh, lvl, stays_where_it_was)
	local o = resolve(w, lvl + 1)
	local t = o and place_target(wh, lvl + 1)
	if not t then
		return o
	end
	if is_player(o) then
		return move_player(o, t, lvl + 1)
	end
	if not stays_where_it_was then
		o:remove()
	end
	add_to(o, t)
	return o
end

function lib.place(w, wh)
	return place(w, wh, 2)
end

function lib.put(w, wh)
	return place(w, wh, 2, true)
end

local function count(o, kind)
	o:actions(kind, o:actions(kind) + 1)
end

function lib.take(w)
	local o = resolve(w, 2)
	if not o then
		return
	end
	count(o, 'take')
	return place(o, me(), 2)
end

-- The target is checked before the count, so a refused drop counts nothing.
function lib.drop(w, wh)
	local o = resolve(w, 2)
	local t = o and place_target(wh, 2)
	if not t then
		return o
	end
	count(o, 'drop')
	return place(o, t, 2)
end

function lib.remove(w, wh)
	local o = resolve(w, 2)
	if not o then
		return
	end
	if wh == nil then
		return o:remove()
	end
	return o:remove(wh)
end

function lib.purge(w)
	return on_object(w, 'purge')
end

-- Every holder of `o` gets `n` in its place, in its objects and, for a room, its ways.
local function replace_everywhere(o, n)
	local holders = {}
	o:where(holders)
	for _, h in ipairs(holders) do
		h.obj:replace(o, n)
		if std.is_obj(h, 'room') then
			h.way:replace(o, n)
		end
	end
	return n
end

function lib.replace(w, ww, wh)
	local o = resolve(w, 2)
	local n = o and resolve(ww, 2)
	if not n then
		return
	end
	if wh == nil then
		return replace_everywhere(o, n)
	end
	if is_list(wh) then
		wh:replace(o, n)
		return n
	end
	local place = by_ref(wh)
	if not is_object(place) then
		return fail("Wrong 3-rd argument to replace(): ", wh, 2)
	end
	local _, l = place:lookup(o)
	if not l then
		return
	end
	l:replace(o, n)
	return n
end

function lib.lifeon(w, pos)
	if w == nil then
		return world():lifeon()
	end
	local o = resolve(w, 2)
	if o then
		world():lifeon(o, pos)
	end
	return o
end

function lib.lifeoff(w)
	return on_world('lifeoff', w)
end

function lib.change_pl(p)
	local o = by_ref(p)
	if not is_player(o) then
		return fail("Wrong parameter to game:set_pl(): ", p, 2)
	end
	return world():set_pl(o)
end

-- `push` and `pop` act on a dialog (default: the current room).
local function dialog_arg(w, verb)
	local d = by_ref(w == nil and here() or w)
	if not (type(d) == 'table' and std.is_obj(d, 'dlg')) then
		return fail("Call " .. verb .. "() in non-dialog object: ", w == nil and d or w, 3)
	end
	return d
end

function lib.pop(v, w)
	local d = dialog_arg(w, 'pop')
	if d then
		return echo(d:pop(v))
	end
end

function lib.push(v, w)
	local d = dialog_arg(w, 'push')
	if d then
		return echo(d:push(v))
	end
end

-- Handlers that print -----------------------------------------------------------------

local function printer(v, args)
	return function()
		std.p(v, unpack(args, 1, args.n))
	end
end

local function run_chain(steps)
	for _, s in ipairs(steps) do
		s.fn(unpack(s.args, 1, s.args.n))
	end
end

-- A chain step is a plain function, so the call rule treats it as a handler: called
-- with anything but a text or a function (an object, nothing, or the numbers of a
-- link when it is an `xact` method) it runs its functions.
local function chain(steps)
	return function(first, ...)
		local kind = type(first)
		if kind == 'string' then
			local args = pack(...)
			return function()
				run_chain(steps)
				std.p(first, unpack(args, 1, args.n))
			end
		end
		if kind == 'function' then
			local longer = { unpack(steps) }
			longer[#longer + 1] = { fn = first, args = pack(...) }
			return chain(longer)
		end
		run_chain(steps)
	end
end

function lib.pfn(f, ...)
	if type(f) ~= 'function' then
		return printer(f, pack(...))
	end
	return chain { { fn = f, args = pack(...) } }
end

-- Ways that lead elsewhere ----------------------------------------------------------------

lib.path = std.class({
	__path_type = true,
	new = function(self, v)
		if type(v) ~= 'table' then
			std.err("Wrong path argument. Use {} as path argument.", 2)
			return nil
		end
		local d = {}
		for k, val in pairs(v) do
			if type(k) == 'string' then
				d[k] = val
			end
		end
		local name, text, target
		if v[3] ~= nil then
			name, text, target = v[1], v[2], v[3]
		else
			text, target = v[1], v[2]
		end
		if name ~= nil then
			d.nam = name
		end
		d.before = text
		d.walk = target
		return std.room.new(self, d)
	end,
	-- The room the path leads to; `walk` may be a room, a name or a handler giving one.
	target = function(s)
		local t = std.call(s, 'walk')
		if t == nil then
			return nil
		end
		return by_ref(t)
	end,
	disp = function(s)
		local t = s:target()
		if not is_object(t) or t:disabled() or t:closed() then
			return false
		end
		if s.after ~= nil and t:visited() then
			return (std.call(s, 'after'))
		end
		return (std.call(s, 'before'))
	end,
	-- The player never stands in a path: it walks on to the target, or stays.
	onwalk = function(s)
		local t = s:target()
		if is_object(t) and not t:disabled() and not t:closed() then
			lib.walk(t)
		end
		return false
	end,
}, std.room)

-- Links bound to code ---------------------------------------------------------------------

-- `methods` is a raw field: it holds the game's functions and must never be saved.
local xact_object = std.obj {
	nam = '@',
	{ methods = {} },
	act = function(s, name, ...)
		local f = s.methods[name]
		if type(f) ~= 'function' then
			std.err("Wrong method to xact", 2)
			return nil
		end
		return f(...)
	end,
}

-- Globals -------------------------------------------------------------------------------

-- Members of the namespace published under their own names.
local from_namespace = {
	'include', 'loadmod', 'rnd', 'rnd_seed', 'p', 'pr', 'pn', 'pf', 'obj', 'stat',
	'room', 'menu', 'dlg', 'me', 'here', 'new', 'delete', 'gamefile', 'player',
	'dprint', 'for_all',
}

-- Other modules reach these without the globals.
for _, name in ipairs { 'walk', 'walkin', 'walkout', 'object', 'ways' } do
	std[name] = lib[name]
end
std.path = lib.path

local verbs = {
	'walk', 'walkin', 'walkout', 'walkback', 'life_walk',
	'from', 'visits', 'visited', 'seen', 'lookup', 'ways', 'objs', 'inspect', 'have',
	'inroom', 'where', 'closed', 'disabled', 'empty', 'actions', 'live',
	'player_moved', 'inv', 'time',
	'enable', 'disable', 'open', 'close', 'place', 'put', 'take', 'drop', 'remove',
	'purge', 'replace', 'lifeon', 'lifeoff', 'change_pl', 'pop', 'push', 'pfn', 'path',
}

for _, name in ipairs(from_namespace) do
	rawset(_G, name, std[name])
end
for _, name in ipairs(verbs) do
	rawset(_G, name, lib[name])
end
rawset(_G, 'std', std)
rawset(_G, '_', lib.object)
rawset(_G, 'xact', xact_object.methods)

std.mod_init(function()
	std.declare { game = std.ref 'game', pl = std.ref 'player' }
end)
