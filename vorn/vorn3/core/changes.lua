-- Which objects a save has to ask. An object writes something to a save only
-- when it has a variable, was made dynamically, has a save method of its own,
-- or holds a declared list that changed; the places that make such a change
-- (object.lua, list.lua) note the object here, so that a save of a big world
-- visits those objects instead of every one (save.lua).
--
-- std.__changes:
--   seen      object -> true: the objects noted (weak keys)
--   added     the objects noted since a save last took them, in that order
--   count     grows whenever the registry gains, loses or renames an entry
--   registry  the registry the notes belong to; a save that finds another
--             one there looks at every object again
--   unsure    set when the notes cannot be trusted for this registry (a
--             game that assigns an object's name)
--   classes   class -> its save method when a save last looked (weak keys)
local std = vorn
local rawget, type, pairs = rawget, type, pairs

local weak = { __mode = "k" }

local changes = {
	seen = setmetatable({}, weak),
	added = {},
	count = 0,
	registry = std.objects,
	unsure = false,
	classes = setmetatable({}, weak),
}
std.__changes = changes

local seen, added = changes.seen, changes.added

-- Without saves (no steps kept) nothing takes the added ones: past a bound
-- they are dropped, and the count tells the next save to sort all it has.
local ADDED_MAX = 4096

local function note(o)
	if not seen[o] then
		seen[o] = true
		local n = #added + 1
		if n > ADDED_MAX then
			for i = n - 1, 1, -1 do added[i] = nil end
			changes.count = changes.count + 1
		else
			added[n] = o
		end
	end
end
changes.note = note

-- A variable named "nam" makes an object's name differ from its key in the
-- registry: the notes no longer tell where an object is registered.
function changes.variable(o, k)
	note(o)
	if k == "nam" then
		changes.unsure = true
	end
end

-- A list that changed, or that gains an owner while changed: its owners save it.
function changes.list(l)
	local owners = rawget(l, "__list")
	if type(owners) == "table" then
		for i = 1, #owners do
			note(owners[i])
		end
	end
end

function changes.list_owner(l, o)
	if rawget(l, "__dirty_flag") then
		note(o)
	end
end

local list_dirty

-- A declared value whose changes nothing notes: a table with a dirty test of
-- its own, or a list that is changed already or keeps no owners to tell.
local function unnoticed(v)
	if type(v) ~= "table" then
		return false
	end
	local d = v.__dirty
	if d == nil or v.__obj_type then
		return false
	end
	list_dirty = list_dirty or rawget(std.obj, "__dirty")
	return d ~= list_dirty or type(rawget(v, "__list")) ~= "table" or rawget(v, "__dirty_flag") and true or false
end

-- Whether a save must ask the object whatever was noted: a save method of its
-- own, or a declared value whose changes nothing notes.
local function asks_always(o)
	if o.save ~= rawget(std.obj, "save") then
		return true
	end
	local ro = rawget(o, "__ro")
	if type(ro) == "table" then
		-- every object is asked this when it is made: no call for its texts
		for _, v in pairs(ro) do
			if type(v) == "table" and unnoticed(v) then
				return true
			end
		end
	end
	return false
end
changes.asks_always = asks_always

-- A declared value given before the game runs.
function changes.declared(o, v)
	if unnoticed(v) then
		note(o)
	end
end

-- The object's class was set (after its constructor registered it).
function changes.classed(o)
	if o.save ~= rawget(std.obj, "save") then
		note(o)
	end
end

-- An object entered in the registry, in place of `old` when that was there.
function changes.registered(o, old)
	changes.count = changes.count + 1
	if type(old) == "table" and old ~= o then
		seen[old] = nil
	end
	if asks_always(o) then
		note(o)
	end
end

function changes.renamed()
	changes.count = changes.count + 1
end

function changes.deleted(o)
	changes.count = changes.count + 1
	seen[o] = nil
end

-- The registry was made anew from `kept` (its system objects).
function changes.rebuilt(kept)
	changes.count = changes.count + 1
	for o in pairs(seen) do
		if kept[o.nam] ~= o then
			seen[o] = nil
		end
	end
	changes.registry = kept
	changes.unsure = false
end

function changes.class(cls)
	changes.classes[cls] = cls.save or false
end
