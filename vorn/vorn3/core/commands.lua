-- The command words of the core and the action chain behind them.
--
-- Command words (branches of the world's frame, core/world.lua): act, use,
-- go, inv, way, save, load. A branch returns text, flag and, when its
-- arguments are wrong, a third value true: the frame then answers nothing
-- and false without step hooks, step or screen.
-- Player methods: inspect, call, action, take, useit, useon, go.
-- Namespace functions: abort, nop.
local std = vorn

local words = std.__cmd_words

local function wrong()
	return nil, false, true
end

------------------------------------------------------------------------
-- The action chain

-- Appends a handler's text to the running text.
local function add(txt, t)
	if type(t) ~= 'string' then return txt end
	return std.par(std.scene_delim, txt or false, t)
end

-- An empty running text gives way to the deciding handler's own result.
local function result(txt, t)
	if txt == nil then return t, true end
	return txt, true
end

local function bump(o, counter)
	local name = '__nr_' .. counter
	o[name] = (o[name] or 0) + 1
end

local function chain(pl, kind, ob, w2, ...)
	if type(kind) ~= 'string' then
		std.err("Wrong method in player.call: " .. std.tostr(kind), 3)
		return
	end
	local W = std.ref(ob)
	if not std.is_obj(W) then
		std.err("Wrong parameter to player.call: " .. std.tostr(ob), 3)
		return
	end
	local g = std.game or std.ref 'game'
	local t, v = std.call(g, 'on' .. kind, W, w2, ...)
	local txt = add(nil, t)
	if v == false then return result(txt, t) end

	if kind == 'use' and w2 ~= nil then
		local target = std.ref(w2)
		local tu, vu = std.call(target, 'used', W, ...)
		txt = add(txt, tu)
		if vu == true then
			bump(target, 'used')
			txt = add(txt, (std.call(g, 'afteruse', W, target, ...)))
			return result(txt, tu)
		end
	end

	local th, vh = std.call(W, kind, w2, ...)
	txt = add(txt, th)
	if vh == true then
		bump(W, kind)
		txt = add(txt, (std.call(g, 'after' .. kind, W, w2, ...)))
		return result(txt, th)
	end
	if th == true and vh == false then return true, false end
	if th == nil and vh ~= true then
		local td, vd = std.call(g, kind, W, w2, ...)
		txt = add(txt, td)
		if vd ~= true then return end
		return result(txt, td)
	end
	return result(txt, th)
end

------------------------------------------------------------------------
-- Player methods

local player = std.player

function player.inspect(s, w)
	local r, l, i = std.here():srch(w)
	if r then return r, l, i end
	return s:srch(w)
end

function player.call(s, kind, ob, w2, ...)
	return chain(s, kind, ob, w2, ...)
end

function player.action(s, ob, ...)
	return chain(s, 'act', ob, ...)
end

function player.take(s, ob, ...)
	return chain(s, 'tak', ob, ...)
end

function player.useit(s, ob, ...)
	return chain(s, 'inv', ob, ...)
end

function player.useon(s, ob, w)
	-- An object that resolves to nothing goes on as given, so the chain's
	-- error names it.
	local a = std.ref(ob) or ob
	local b = w ~= nil and std.ref(w) or nil
	if b ~= nil and b ~= a then return chain(s, 'use', a, b) end
	return chain(s, 'inv', a, b)
end

function player.go(s, w)
	local r = std.here():srch(w)
	if not r or not std.is_obj(r, 'room') then return nil, false end
	return s:walk(r)
end

------------------------------------------------------------------------
-- Command words

-- Command words are outside input: a word that is no name of an object
-- (a boolean, say) must give no object rather than an error.
local function resolve(w)
	local k = type(w)
	if k ~= 'string' and k ~= 'number' then return end
	local o = std.ref(w)
	if std.is_obj(o) then return o end
end

function words.act(_, cmd)
	if #cmd < 2 then return wrong() end
	local o = resolve(cmd[2])
	if not o then return wrong() end
	if std.is_system(o) then
		-- Only text and verdict: a third result would read as wrong arguments.
		local t, v = std.call(o, 'act', std.unpack(cmd, 3))
		return t, v
	end
	local pl = std.me()
	if not pl:inspect(o) then return wrong() end
	-- A menu (a dialog's phrase among them) is chosen, never taken: a world
	-- `tak` or `ontak` that answers must not swallow the choice.
	local t, v
	if not std.is_obj(o, 'menu') then t, v = pl:take(o) end
	if t == nil and v == nil then t, v = pl:action(o) end
	return t, v
end

function words.use(_, cmd)
	if #cmd < 2 then return wrong() end
	local o = resolve(cmd[2])
	local target
	if cmd[3] ~= nil then
		target = resolve(cmd[3])
		if not target then return wrong() end
	end
	local pl = std.me()
	if not o or not pl:srch(o) then return wrong() end
	if target == nil or target == o then return pl:useit(o) end
	return pl:useon(o, target)
end

function words.go(_, cmd)
	if #cmd < 2 then return wrong() end
	local r = resolve(cmd[2])
	if not r then return wrong() end
	local t, v = std.me():go(r)
	if v == false then return wrong() end
	return t, v
end

function words.inv()
	return std.me():__dump(), nil
end

function words.way()
	return std.here():__dump(), nil
end

function words.save(_, cmd)
	if #cmd < 2 then return wrong() end
	local r = std:save(cmd[2])
	std.abort()
	return r, true
end

function words.load(_, cmd)
	if #cmd < 2 then return wrong() end
	local r = std:load(cmd[2])
	std.abort()
	return r, true
end

------------------------------------------------------------------------
-- Ending a command early

-- Both may be called as methods of the namespace or plainly.
function std.abort()
	std.abort_cmd = true
end

function std.nop()
	std.abort()
	local g = std.game
	local last = g and g:lastdisp()
	if last ~= nil and std.cctx() then std.pr(last) end
	return last, true
end
