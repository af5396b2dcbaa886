-- Rooms, the world object and players: the walk, the step cycle and the screen.
--
-- Classes made here: `room`, `world`, `player`.
-- Namespace functions: `me`, `here`.
-- room: from, visited, visits, visible, srch, lookup, scene, display, __dump.
-- world: time, lifeon, lifeoff, live, set_pl, reaction, lastreact, events,
--   lastdisp, life, step, display, ini, __ini, __start, cmd, aftertak.
-- player: where, inventory, have, lookup, moved, need_scene, look, walk,
--   walkin, walkout, __ini (the action methods live in core/commands.lua).
-- The command words other than "look" are added to `vorn.__cmd_words` by
-- core/commands.lua; the frame dispatches on that table.
local std = vorn
local type, rawget, rawset, select, tostring = type, rawget, rawset, select, tostring
local next, setmetatable = next, setmetatable

local function iface()
	return std.ref '@iface'
end

-- Handlers under way, per object; kept out of the objects so nothing of it
-- is saved, and dropped at every command so an error inside a handler
-- cannot leave a guard stuck.
local WEAK_KEYS = { __mode = 'k' }
local under_way = setmetatable({}, WEAK_KEYS)

local function guard(o, what)
	local g = under_way[o]
	if not g then
		g = {}
		under_way[o] = g
	end
	return g, g[what]
end

local function join(sep, ...)
	return std.par(sep, ...)
end

local function piece(v)
	if type(v) == 'string' then return v end
	return false
end

local function emphasised(t)
	if type(t) ~= 'string' then return false end
	return piece(iface():em(t))
end

------------------------------------------------------------------------
-- Rooms

std.room = std.class({
	__room_type = true,
	new = function(self, v)
		if type(v) ~= 'table' then
			std.err("Wrong argument to std.room:" .. std.tostr(v), 2)
			return
		end
		if v.way == nil then v.way = {} end
		if type(v.way) ~= 'table' then
			std.err("Wrong .way attr in object:" .. std.tostr(v.nam), 2)
			v.way = {}
		end
		v.way = std.list(v.way)
		return std.obj.new(self, v)
	end,
	from = function(s)
		return s.__from or s
	end,
	visited = function(s)
		return s.__visits
	end,
	visits = function(s)
		return s.__visits or 0
	end,
	visible = function(s)
		return not s:disabled() and not s:closed()
	end,
	srch = function(s, w)
		local r, l, i = std.obj.srch(s, w)
		if r then return r, l, i end
		r, i = s.way:lookup(w)
		if not r or r:disabled() or r:closed() then return end
		return r, s.way, i
	end,
	lookup = function(s, w)
		local r, l, i = std.obj.lookup(s, w)
		if r then return r, l, i end
		r, i = s.way:lookup(w)
		if r then return r, s.way, i end
	end,
	scene = function(s)
		local title = iface():title(std.titleof(s))
		local dsc = std.call(s, 'dsc')
		return join(std.scene_delim, piece(title), piece(dsc))
	end,
	display = function(s)
		local decor = std.call(s, 'decor')
		return join(std.scene_delim, piece(decor), piece(s.obj:display()))
	end,
	__dump = function(s)
		return s.way:__dump()
	end,
}, std.obj)

------------------------------------------------------------------------
-- Namespace helpers

local function world()
	return std.game or std.ref 'game'
end

function std.me()
	local w = world()
	return w and std.ref(w.player)
end

function std.here()
	local pl = std.me()
	return pl and std.ref(pl.room)
end

------------------------------------------------------------------------
-- Players

-- Moved and need-scene flags share one shape of getter/setter.
local function flag(field, msg)
	return function(s, v)
		local old = s[field] or false
		if v == nil then return old end
		if type(v) ~= 'boolean' then
			std.err(msg .. std.tostr(v), 2)
			return old
		end
		s[field] = v
		return old
	end
end

local walk -- the walk sequence, below

std.player = std.class({
	__player_type = true,
	new = function(self, v)
		if type(v) ~= 'table' then
			std.err("Wrong argument to std.pl:" .. std.tostr(v), 2)
			return
		end
		if v.room == nil then v.room = 'main' end
		return std.obj.new(self, v)
	end,
	where = function(s, t)
		local r = std.ref(s.room)
		if type(t) == 'table' then t[#t + 1] = r end
		return r
	end,
	inventory = function(s)
		return s.obj
	end,
	have = function(s, w)
		local o, i = s.obj:lookup(w)
		if not o or o:disabled() then return end
		return o, i
	end,
	lookup = function(s, w)
		local r, l, i = std.obj.lookup(s, w)
		if r then return r, l, i end
		r, i = s.obj:lookup(w)
		if r then return r, s.obj, i end
	end,
	moved = flag('__moved', "Wrong parameter to player:moved: "),
	need_scene = flag('__need_scene', "Wrong parameter to player:need_scene: "),
	look = function(s)
		local r = s:where()
		local scene = s:need_scene() and r:scene()
		return join(std.scene_delim, piece(scene), piece(r:display()))
	end,
	walk = function(s, w, doexit, doenter, dofrom)
		return walk(s, w, doexit, doenter, dofrom)
	end,
	walkin = function(s, w, dofrom)
		return walk(s, w, false, nil, dofrom)
	end,
	walkout = function(s, w, dofrom)
		if w == nil then w = s:where():from() end
		return walk(s, w, nil, false, dofrom)
	end,
	__ini = function(s, load)
		local r = std.ref(s.room)
		if not std.is_obj(r) then
			std.err("Wrong player location: " .. std.tostr(s), 2)
		elseif s.room ~= r then
			s.room = r
		end
		return std.obj.__ini(s, load)
	end,
}, std.obj)

------------------------------------------------------------------------
-- The walk

-- The running state of one walk: its text and the stop rules (plain
-- functions of the state, so that a walk makes no closures).
local function walk_state(pl)
	return { pl = pl, was_moved = pl.__moved, txt = nil }
end

local function walk_add(st, t)
	if type(t) == 'string' then
		st.txt = std.par(std.scene_delim, st.txt or false, t)
	end
end

-- A veto, or a handler that walked the player elsewhere, ends the walk.
local function walk_stops(st, v)
	return v == false or st.pl.__moved
end

local function walk_stop(st)
	local pl = st.pl
	if not pl.__moved then pl.__moved = st.was_moved or false end
	return st.txt, true
end

-- Calls a handler unless the same handler of this player's walk is running.
local function guarded(pl, what, o, name, ...)
	local g, busy = guard(pl, what)
	if busy then return nil, nil, true end
	g[what] = true
	local t, v = std.call(o, name, ...)
	g[what] = nil
	return t, v
end

-- The handlers that may veto a walk, before the move; true when one did.
local function vetoed(st, F, T, doexit, doenter)
	local pl, g = st.pl, world()
	local t, v, skipped = std.call(g, 'onwalk', F, T)
	walk_add(st, t)
	if walk_stops(st, v) then return true end
	t, v = std.call(T, 'onwalk', F)
	walk_add(st, t)
	if walk_stops(st, v) then return true end
	if doexit ~= false then
		t, v, skipped = guarded(pl, 'onexit', F, 'onexit', T)
		walk_add(st, t)
		if not skipped and walk_stops(st, v) then return true end
	end
	if doenter ~= false then
		t, v = std.call(T, 'onenter', pl:where())
		walk_add(st, t)
		if walk_stops(st, v) then return true end
	end
	return false
end

local function set_from(F, T)
	if T ~= F or not T.__from then T.__from = F end
end

-- The move itself and what follows it; `exit` and `enter` cannot veto, but
-- a walk of their own ends this one where it stands.
local function move(st, F, T, doexit, doenter, dofrom)
	local pl = st.pl
	if doexit ~= false then
		local t, _, skipped = guarded(pl, 'exit', F, 'exit', T)
		walk_add(st, t)
		if not skipped and pl.__moved then return st.txt, true end
	end
	pl.room = T
	if dofrom ~= false then set_from(F, T) end
	if doenter ~= false then
		walk_add(st, (std.call(T, 'enter', F)))
		if pl.__moved then return st.txt, true end
	end
	T.__visits = (T.__visits or 0) + 1
	pl:need_scene(true)
	pl.__moved = true
	walk_add(st, (guarded(pl, 'afterwalk', world(), 'afterwalk', F, T)))
	return st.txt, true
end

walk = function(pl, w, doexit, doenter, dofrom)
	local st = walk_state(pl)
	pl.__moved = false
	local T = std.is_obj(w) and w or std.ref(w)
	if not std.is_obj(T) then
		std.err("Wrong parameter to walk: " .. std.tostr(w), 3)
		return
	end
	local F = pl:where()
	if vetoed(st, F, T, doexit, doenter) then return walk_stop(st) end
	return move(st, F, T, doexit, doenter, dofrom)
end

------------------------------------------------------------------------
-- The world

-- Registered objects in a fixed order (numbers, then names), so that
-- initialisation does not depend on the hash order of the registry.
local function registered()
	local objects, list = std.objects, {}
	for _, k in ipairs(std.registry_keys()) do
		local o = objects[k]
		if o then list[#list + 1] = o end
	end
	return list
end

local function text_slot(field)
	return function(s, v)
		local old = s[field]
		if v ~= nil then s[field] = v end
		if old == false then return nil end
		return old
	end
end

local initialising = setmetatable({}, { __mode = 'k' })

-- The lists among an object's own fields and declared values, entered again
-- in their elements' `__list` (which the initialisation empties).
local function relink_lists(o, load)
	for _, fields in ipairs { o, rawget(o, '__ro') or {} } do
		std.init_lists_of(fields, o, load)
	end
end

-- Mistakes that leave the game running but puzzle the player: told once.
local function warn_of_mistakes(all)
	local where = std.me():where()
	if where and where == rawget(std, '__default_main') then
		std.warn("The game declares no room \"main\", where the player starts: the first screen is empty.")
	end
	for _, o in ipairs(all) do
		-- Raw lookups: the class chain of ten thousand objects costs a start dear.
		local ro = rawget(o, '__ro')
		local ways = rawget(o, 'way') or (ro and rawget(ro, 'way'))
		if ways and std.is_obj(o, 'room') and std.is_obj(ways, 'list') then
			for _, w in ipairs(ways) do
				if not std.is_obj(w, 'room') then
					std.warn("The ways of " .. std.tostr(o.nam) .. " list " .. std.tostr(std.is_obj(w) and w.nam or w) ..
						", which is not a room.")
				end
			end
		end
	end
end

local function run_game_init(load)
	local init = rawget(_G, 'init')
	if type(init) ~= 'function' then return end
	std.__in_init = {}
	-- A failing `init` must not leave every later object counted as made by it.
	local ok, e = pcall(init)
	local made = std.__in_init
	std.__in_init = false
	if not ok then error(e, 0) end
	for _, o in ipairs(made) do
		o:__ini(load)
	end
end

std.world = std.class({
	__game_type = true,
	new = function(self, v)
		if type(v) ~= 'table' then
			std.err("Wrong argument to std.pl:" .. std.tostr(v), 2)
			return
		end
		if v.player == nil then v.player = 'player' end
		if v.lifes == nil then v.lifes = {} end
		v.lifes = std.list(v.lifes)
		return std.obj.new(self, v)
	end,
	time = function(s, n)
		local old = s.__time or 0
		if n ~= nil then
			if type(n) ~= 'number' then
				std.err("Wrong parameter to game:time: " .. std.tostr(n), 2)
				return old
			end
			s.__time = n
		end
		return old
	end,
	lifeon = function(s, o, pos)
		if o ~= nil then return s.lifes:add(o, pos) end
		s.__lifeoff = false
	end,
	lifeoff = function(s, o)
		if o ~= nil then return s.lifes:del(o) end
		s.__lifeoff = true
	end,
	live = function(s, o)
		if o ~= nil then return s.lifes:lookup(o) end
		return not s.__lifeoff
	end,
	set_pl = function(s, w)
		local pl = w
		if type(pl) ~= 'table' and pl ~= nil then pl = std.ref(pl) end
		if not std.is_obj(pl, 'player') then
			-- The given value: a name that resolves to nothing would read as nil.
			std.err("Wrong parameter to game:set_pl(): " .. std.tostr(w), 2)
			return
		end
		s.player = pl
		pl:need_scene(true)
	end,
	reaction = text_slot('__reaction'),
	lastreact = text_slot('__lreaction'),
	lastdisp = text_slot('__lastdisp'),
	events = function(s, a, p)
		local oa, op = s.__aevents, s.__pevents
		if a ~= nil then s.__aevents = a end
		if p ~= nil then s.__pevents = p end
		return oa or nil, op or nil
	end,
	life = function(s)
		s:events(false, false)
		if s.__lifeoff then return end
		local copy = {}
		for i = 1, #s.lifes do copy[i] = s.lifes[i] end
		for _, o in ipairs(copy) do
			if not o:disabled() then
				local t, v, raw = std.call(o, 'life')
				if type(t) == 'string' then
					local field = raw == true and '__aevents' or '__pevents'
					s[field] = std.par(std.space_delim, s[field] or false, t)
				end
				if v == false then break end
			end
		end
	end,
	step = function(s)
		s:life()
		s.__time = s:time() + 1
	end,
	display = function(s, full)
		local txt
		if full == true then
			local em = emphasised
			local ae, pe = s:events()
			txt = join(std.scene_delim, em(s:reaction()), em(ae),
				piece(std.me():look()), em(pe))
		else
			txt = piece(s:reaction())
		end
		return txt or ''
	end,
	ini = function(s, load)
		if initialising[s] then return end
		initialising[s] = true
		std.obj.__ini(s, load)
		initialising[s] = nil
		local pl = std.ref(s.player)
		if not std.is_obj(pl) then
			std.err("Wrong player", 2)
			return
		end
		if s.player ~= pl then s.player = pl end
		local all = registered()
		for _, o in ipairs(all) do std.__unlink(o) end
		-- The world's own lists were linked before the links were emptied;
		-- without this, its live objects would not know they are in `lifes`.
		relink_lists(s, load)
		for _, o in ipairs(all) do
			if o ~= s then o:__ini(load) end
		end
		if not std.game then
			run_game_init(load)
			std.game = s
		end
		warn_of_mistakes(all)
		return std.fmt((std.method(s, 'dsc')))
	end,
	__ini = function(s, load)
		return s:ini(load)
	end,
	__start = function(s, load)
		std.mod_call('start', load)
		local start = rawget(_G, 'start')
		if type(start) == 'function' then start(load) end
		s.__started = true
		if load then return end
		local pl = std.ref(s.player)
		local r = pl:where()
		if r.__from then return nil, true end
		return pl:walkin(r)
	end,
	aftertak = function(s, o)
		o = std.ref(o)
		o:remove()
		std.me().obj:add(o)
	end,
}, std.obj)

------------------------------------------------------------------------
-- The command frame

std.__cmd_words = std.__cmd_words or {}

std.__cmd_words.look = function(s)
	if not s.__started then return s:__start() end
	std.me():need_scene(true)
	return nil, true
end

-- The state that the frame changes before it knows what the command is.
-- The host's panels run "way" and "inv" after every command; as they only
-- ask, they must not change what the game sees of the command before.
local function snapshot(g, pl)
	return { g = g, reaction = g.__reaction, pl = pl, moved = pl.__moved, scene = pl.__need_scene }
end

local function restore(st)
	if st.g.__reaction ~= st.reaction then st.g.__reaction = st.reaction end
	if st.pl.__moved ~= st.moved then st.pl.__moved = st.moved end
	if st.pl.__need_scene ~= st.scene then st.pl.__need_scene = st.scene end
end

local information = { inv = true, way = true }

-- Steps 5 to 7 of the frame: no reaction, a stopped command, or a step.
local function finish(s, word, r, v, before)
	if r == nil and v == nil then v = false end
	if v == false or std.abort_cmd then
		if word == 'save' then
			std.mod_call('step')
		else
			std.mod_call('step', v)
		end
		if v == false and information[word] then restore(before) end
		return r, v
	end
	local g = std.game or s
	g:reaction(r or false)
	if v == true then g:step() end
	std.mod_call('step', v)
	local txt = g:display(v)
	if v == true then
		g:lastreact(g:reaction() or false)
		g:lastdisp(txt)
	elseif g == before.g then
		restore(before)
	end
	return txt, v
end

function std.world.cmd(s, words)
	local pl = std.ref(s.player)
	if not std.is_obj(pl) then
		std.err("Wrong player object.", 2)
		return
	end
	if next(under_way) ~= nil then under_way = setmetatable({}, WEAK_KEYS) end
	local before = snapshot(s, pl)
	pl:moved(false)
	pl:need_scene(false)
	std.abort_cmd = false
	local r, v = std.mod_call('cmd', words)
	if r ~= nil or v ~= nil then return finish(s, words[1], r, v, before) end
	local word = words[1]
	if word == nil then word = 'look' end
	local branch = std.__cmd_words[word]
	if not branch then return finish(s, word, nil, nil, before) end
	local early
	r, v, early = branch(s, words)
	if early then return nil, false end
	return finish(s, word, r, v, before)
end
