-- vorn2 world verbs: the globals game handlers change the world with.
--
-- take, takef, taketo, drop, dropf, dropto, put/place, putf/placef,
-- putto/placeto, remove, purge, replace, move, movef, moveto, seen, exist,
-- have, taken; also vorn.remove, vorn.purge, vorn.placeto and vorn.moveto
-- (`path` comes with the "object" module).
--
-- Every argument is a reference in any form `ref` takes. A place is a room,
-- an object, a player or a list; without one the verbs work in the current
-- room. The verbs keep `__where__` (the key name of what holds the object,
-- read by `where`) and `_taken` (set while taken into the inventory).
local vorn = vorn
local type = type

local function is_object(v)
	return type(v) == "table" and v.object_type == true
end

local function is_list(v)
	return type(v) == "table" and v.list_type == true
end

-- The list the verbs take into, drop from and look in: the player's own
-- objects; a module that keeps the carried objects elsewhere replaces it.
function vorn.inventory()
	return vorn.me().obj
end

local function inventory()
	return vorn.inventory()
end

-- The place a verb works in: the current room when none is given. A place
-- that names nothing is the game's fault, reported at its line.
local function place_of(f)
	if f == nil then
		return vorn.here()
	end
	local r = vorn.ref(f)
	if not is_list(r) and not (type(r) == "table" and is_list(r.obj)) then
		vorn.err("Wrong place: " .. vorn.tostr(f))
	end
	return r
end

-- Searches `place` for o, in depth: the object found and what holds it.
-- A list holds its members itself.
local function search(o, place, dis)
	if is_list(place) then
		local m = place:srch(o, dis)
		if m ~= nil then
			return vorn.ref(m) or m, place
		end
		return nil
	end
	if type(place.srch) ~= "function" then
		return nil
	end
	local found, holder = place:srch(o, dis)
	if found == nil then
		return nil
	end
	return vorn.ref(found) or found, vorn.ref(holder) or holder
end

-- remove and purge: takes o out of the place; answers the object (also when
-- it was not there), its __where__ cleared.
local function take_out(o, f, dis)
	local op = dis and "purge" or "del"
	local found
	if f ~= nil and is_list(f) then
		local m = f[op](f, o)
		if m == nil then
			return nil
		end
		found = vorn.ref(m) or m
	else
		local holder
		found, holder = search(o, place_of(f), dis)
		if holder ~= nil and is_list(holder.obj) then
			holder.obj[op](holder.obj, found)
		end
	end
	if found == nil then
		found = vorn.ref(o)
	end
	if is_object(found) then
		found.__where__ = nil
		return found
	end
	return nil
end

vorn.remove = vorn.both(function(o, f)
	return (take_out(o, f, false))
end)

vorn.purge = vorn.both(function(o, f)
	return (take_out(o, f, true))
end)

-- Adds o to the place at pos (the end when none): a list directly, anything
-- else by its obj list.
local function put_in(o, f, pos)
	local obj = vorn.ref(o)
	if not is_object(obj) then
		vorn.err("Trying to put wrong object.")
	end
	local place = place_of(f)
	if is_list(place) then
		place:add(obj, pos)
	else
		place.obj:add(obj, pos)
	end
	if type(place.key_name) == "string" then
		obj.__where__ = place.key_name
	end
	return obj
end

local function take_to(o, f, pos)
	local obj = take_out(o, f, false)
	if not is_object(obj) then
		vorn.err("Trying to take wrong object.")
	end
	inventory():add(obj, pos)
	obj._taken = true
	local pl = vorn.me()
	if type(pl.key_name) == "string" then
		obj.__where__ = pl.key_name
	end
	return obj
end

local function drop_to(o, f, pos)
	local obj = put_in(o, f, pos)
	inventory():del(obj)
	obj._taken = false
	return obj
end

local function move_to(o, to, from, pos)
	local obj = take_out(o, from, false)
	return put_in(obj, to, pos)
end

function taken(o)
	local obj = vorn.ref(o)
	return is_object(obj) and obj._taken == true or false
end

function take(o, f)
	return (take_to(o, f))
end

function takef(o, f)
	return (take_to(o, f, 1))
end

function taketo(o, f, pos)
	return (take_to(o, f, pos))
end

function put(o, f)
	return (put_in(o, f))
end

function putf(o, f)
	return (put_in(o, f, 1))
end

function putto(o, f, pos)
	return (put_in(o, f, pos))
end
vorn.placeto = vorn.both(putto)

place, placef, placeto = put, putf, putto

function drop(o, f)
	return (drop_to(o, f))
end

function dropf(o, f)
	return (drop_to(o, f, 1))
end

function dropto(o, f, pos)
	return (drop_to(o, f, pos))
end

function move(o, to, from)
	return (move_to(o, to, from))
end

function movef(o, to, from)
	return (move_to(o, to, from, 1))
end

function moveto(o, to, from, pos)
	return (move_to(o, to, from, pos))
end
vorn.moveto = vorn.both(moveto)

remove = vorn.remove
purge = vorn.purge

-- Puts n where o is: at o's key in the list that holds it, or, when o is
-- nowhere in the place, into the place. Answers o, its __where__ cleared.
function replace(o, n, f)
	local new = vorn.ref(n)
	if not is_object(new) then
		vorn.err("Wrong parameter to replace.")
	end
	local found
	if f ~= nil and is_list(f) then
		f:replace(o, new)
	else
		local place = place_of(f)
		local holder
		found, holder = search(o, place, false)
		if holder ~= nil then
			local l = is_list(holder) and holder or holder.obj
			l:replace(found, new)
			if type(holder.key_name) == "string" then
				new.__where__ = holder.key_name
			end
		else
			put_in(new, place)
		end
	end
	if found == nil then
		found = vorn.ref(o)
	end
	if is_object(found) then
		found.__where__ = nil
		return found
	end
	return nil
end

-- The object and its holder when the place shows it (seen) or holds it at
-- all, disabled included (exist); nothing otherwise.
function seen(o, f)
	local found, holder = search(o, place_of(f), false)
	if found == nil then
		return nil
	end
	return found, holder
end

function exist(o, f)
	local found, holder = search(o, place_of(f), true)
	if found == nil then
		return nil
	end
	return found, holder
end

-- The object when the inventory itself (not something in it) holds it enabled.
function have(o)
	local m = inventory():srch(o)
	if m == nil then
		return nil
	end
	return vorn.ref(m) or m
end
