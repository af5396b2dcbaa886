-- The "object" module (interface level 1.2.0 and above): lists hold the
-- objects themselves rather than their names, an anonymous object written
-- into a declaration is given a name by the allocator, lists and inventories
-- show display names joined by "|", the player's act and use ask the game's
-- events and reach code links, and virtual objects are named by their `nam`.
--
-- Lists keep the operations they were made with: the module makes the life
-- list again and runs `init` once more, so that the standard objects get the
-- new operations; what the game declares after its directive gets them from
-- the start.

local vorn = vorn
local type, tostring, tonumber = type, tostring, tonumber
local call = vorn.call
local opairs = vorn.opairs
local err = vorn.err
local ref, deref = vorn.ref, vorn.deref
local member_of = vorn.member_of

vorn.object_module = true
vorn.delim = "|"

local lops = vorn.list_ops
local ops = vorn.obj_ops

-- lists of objects

lops.add, lops.set = vorn.list_adders(function(m, what)
	if vorn.initialized then
		local o = ref(m)
		if o == nil then
			err(what .. tostring(m))
		end
		m = o
	end
	if type(m) == "table" and m.key_name == nil then
		m._dynamic_type = true
	end
	return m
end)

function lops.cat(self, other, pos)
	pos = tonumber(pos)
	for _, v in opairs(other) do
		if pos then
			self:add(v, pos)
			pos = pos + 1
		else
			self:add(v)
		end
	end
end

local function bar()
	return vorn.delim
end

local list_names = vorn.names_of(vorn.dispof, bar, false)
local held_names = vorn.names_of(vorn.dispof, bar, true)

function lops.str(self)
	return list_names(self)
end

function ops.str(self)
	if isDisabled(self) then
		return nil
	end
	return held_names(self.obj)
end

-- Whether a member must be given a name of its own: an object the allocator
-- named whose name no longer leads to it, or an anonymous object written
-- directly into a declaration.
local function needs_name(o)
	if o.auto_allocated and (type(o.key_name) ~= "string" or ref(o.key_name) ~= o) then
		return true
	end
	return o.key_name == nil and not o._dynamic_type
end

function lops.check(self, name)
	for _, v, k in opairs(self) do
		local o = ref(v)
		if not isObject(o) then
			error(string.format("Wrong object: %q (%s) at %s", tostring(v), type(v),
				tostring(name) .. "[" .. tostring(k) .. "]"), 0)
		end
		if needs_name(o) then
			local n = string.format("%s[%d]", tostring(name), k)
			self[k] = o
			o.key_name = nil
			local a = allocator:new(n, n)
			self[k] = a
			a.auto_allocated = true
			if not vorn.api_atleast(1, 3, 0) then
				vorn.check_object(a.key_name, a)
			end
		else
			self[k] = o
		end
	end
	return true
end

-- the player's actions

local function nothing(a, s)
	return (a == nil or a == false) and s ~= true
end

local function code_link(w)
	if isXaction(w) then
		return w
	end
	if type(w) == "string" and w:match("^[%a_][%w_]*$") and isXaction(rawget(_G, w)) then
		return rawget(_G, w)
	end
end

local player_ops = vorn.player_ops
local front = vorn.front

function player_ops.action(self, w, ...)
	local target = code_link(w)
	if not target then
		target = vorn.here():srch(w)
	end
	if target == nil then
		return call(game, "action", w, ...)
	end
	local stop, e = vorn.game_event("onact", target, ...)
	if stop then
		return e
	end
	local a, s
	local found, holder = vorn.here():srch(w)
	if found == nil then
		a, s = nil, false
	else
		a, s = call(target, "tak")
		if a ~= nil and a ~= false and s ~= false then
			(vorn.take or take)(target, holder)
		end
	end
	if (a == nil or a == false) and (s == nil or s == false) then
		a, s = call(target, "act", ...)
		if nothing(a, s) then
			a, s = call(game, "act", target, ...)
		end
	end
	return front(e, a), s
end

local function find_first(self, w)
	local o = self:srch(w)
	if o then
		return o, false
	end
	o = vorn.here():srch(w)
	if o then
		return o, true
	end
end

function player_ops.use(self, w1, w2, ...)
	local link = code_link(w1)
	if link then
		return self:action(link, w2, ...)
	end
	local o1, scene = find_first(self, w1)
	if o1 == nil then
		return game.err, false
	end
	if w2 == nil then
		if scene then
			return self:action(w1, ...)
		end
		local stop, e = vorn.game_event("oninv", o1, ...)
		if stop then
			return e
		end
		local a, s = call(o1, "inv", ...)
		if nothing(a, s) then
			a, s = call(game, "inv", o1, ...)
		end
		return front(e, a), s
	end
	local o2 = vorn.here():srch(w2) or self:srch(w2)
	if o2 == nil then
		return game.err, false
	end
	local a, s, b, e
	if not scene or isSceneUse(o1) then
		local stop
		stop, e = vorn.game_event("onuse", o1, o2, ...)
		if stop then
			return e
		end
		local ua
		ua, s = call(o1, "use", o2, ...)
		a = front(e, ua)
		if s ~= false then
			b = call(o2, "used", o1, ...)
			if type(b) == "string" then
				a = vorn.join_texts(a, b)
			end
		end
		if vorn.api_atleast(1, 7, 1) and (ua == nil or ua == false) and b == true then
			a = true
		end
	end
	if a == nil or a == false then
		a = call(game, "use", o1, o2, ...)
	end
	return a
end

-- virtual objects named by their name

local vops = vorn.vobj_ops

function vorn.vobj_new(name, dsc, w)
	return vorn.obj {
		nam = tostring(name), vobject_type = true, dsc = dsc, where = deref(w),
		act = vops.act, used = vops.used, use = vops.use, save = vops.save,
	}
end
vorn.vway_new = vorn.vobj_new

-- the way a room's way list holds, disabled ones too
function path(w, r)
	r = r and ref(r) or vorn.here()
	if not r then
		return nil
	end
	local o = r.way:srch(w, true)
	if isRoom(o) then
		return o
	end
	return nil
end

vorn.list(game.lifes)
vorn:init()
