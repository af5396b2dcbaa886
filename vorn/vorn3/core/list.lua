-- vorn3 lists: ordered containers of objects that know their owners and tell
-- their elements which lists hold them.
--
-- Members other parts use:
--   std.list(t)                make t a list (returned unchanged when it is one)
--   list methods: __ini(owner), sort, lookup, srch, empty, add(item, pos), del, replace,
--     cat(other, pos), zap, for_each(fn, ...), disable/enable/close/open, attach, detach,
--     __attach, __detach, display (descriptions), __dump(recurse) (link listing),
--     __save(fp, prefix), __dirty(v)
-- A list's own `__list` holds its owners; an object keeps the one list it is in in its
-- `__in`, or the lists it is in in its `__list` once there are more.
local std = vorn
local type, rawget, rawset, select, tostring = type, rawget, rawset, select, tostring
local err = std.err

local is_obj = std.__is_obj
local resolve = std.__resolve

local list = {
	__list_type = true,
}
std.class(list)
std.list = list

-- Lists hold their elements as raw positions; missing members come from the class.
list.__index = list

-- A list keeps its changed flag as an object does.
list.__dirty = rawget(std.obj, "__dirty")

local function mark_dirty(self)
	if std.game then
		rawset(self, "__dirty_flag", true)
		std.__changes.list(self)
	end
end

function list.new(cls, t)
	if type(cls) ~= "table" or rawget(cls, "nam") ~= "*class*" then
		cls, t = list, cls
	end
	if type(t) ~= "table" then
		err("Wrong argument to std.list:" .. tostring(t), 3)
		return nil
	end
	if is_obj(t, "list") then
		return t
	end
	rawset(t, "__list", {})
	return setmetatable(t, cls)
end

local function index_of(t, v)
	for i = 1, #t do
		if rawequal(t[i], v) then
			return i
		end
	end
end

-- The lists that hold an object held by many (a room that every other room
-- leads to) are also kept as a set, so that entering one more does not scan
-- them all: a world's initialisation would cost the square of their number.
-- The set is rebuilt whenever its count disagrees with the holders'.
local MANY = 16
local holder_sets = setmetatable({}, { __mode = "k" })

local function holds(held, l)
	local n = #held
	if n < MANY then
		return index_of(held, l) ~= nil
	end
	local set = holder_sets[held]
	if not set or set.n ~= n then
		set = { n = n }
		for i = 1, n do
			set[held[i]] = true
		end
		holder_sets[held] = set
	end
	return set[l] == true
end

-- The lists that hold o gain l (no duplicates). An object held by one list
-- keeps it in `__in`, which its constructor made (false); once a second list
-- holds it, all of them are in its `__list` and `__in` is false for good:
-- most objects of a big world are held by one list, and a table each for
-- that would be a good part of their memory.
local function enter(l, o)
	local held = rawget(o, "__list")
	if not held then
		local one = rawget(o, "__in")
		if not one then
			rawset(o, "__in", l)
		elseif not rawequal(one, l) then
			rawset(o, "__list", { one, l })
			rawset(o, "__in", false)
		end
	elseif not holds(held, l) then
		local n = #held + 1
		held[n] = l
		local set = holder_sets[held]
		if set then
			if set.n == n - 1 then
				set[l], set.n = true, n
			else
				holder_sets[held] = nil
			end
		end
	end
end

-- Every list that holds o lets go of it (the world's initialisation links
-- them again).
function std.__unlink(o)
	if rawget(o, "__in") then
		rawset(o, "__in", false)
	end
	local held = rawget(o, "__list")
	if held then
		for i = #held, 1, -1 do
			held[i] = nil
		end
		holder_sets[held] = nil
	end
end

function list:attach(o)
	local owners = rawget(self, "__list")
	if not owners then
		owners = {}
		rawset(self, "__list", owners)
	end
	if not index_of(owners, o) then
		owners[#owners + 1] = o
		std.__changes.list_owner(self, o)
	end
end

function list:detach(o)
	local owners = rawget(self, "__list")
	local i = owners and index_of(owners, o)
	if i then
		table.remove(owners, i)
	end
end

function list:__attach(o)
	enter(self, o)
end

function list:__detach(o)
	if rawequal(rawget(o, "__in"), self) then
		rawset(o, "__in", false)
		return
	end
	local held = rawget(o, "__list")
	local i = held and index_of(held, self)
	if i then
		holder_sets[held] = nil
		table.remove(held, i)
	end
end

-- Before initialisation an element may still be a name or a number: its
-- priority is that of the object it names.
local function priority(o)
	o = resolve(o)
	return o and tonumber(o.pri) or 0
end

-- Insertion sort: stable, and linear on the nearly sorted lists that one
-- addition or deletion leaves.
function list:sort()
	local n = #self
	if n < 2 then
		return nil
	end
	local keys = {}
	for i = 1, n do
		keys[i] = priority(self[i])
	end
	for i = 2, n do
		local k, v = keys[i], self[i]
		local j = i - 1
		while j >= 1 and keys[j] > k do
			keys[j + 1] = keys[j]
			rawset(self, j + 1, self[j])
			j = j - 1
		end
		keys[j + 1] = k
		rawset(self, j + 1, v)
	end
end

-- After a load the items may come from the save, not from the game's
-- files: the error then names no line of the game.
-- A plain list enters itself in its elements' holders directly and is
-- sorted only when the priorities it read are out of order (the sort would
-- read them again and move nothing); a list of a class of its own may have
-- its own __attach and sort.
function list:__ini(owner, load)
	local plain = getmetatable(self) == list
	local ordered, last = true, nil
	for i = 1, #self do
		local item = self[i]
		local o = resolve(item)
		if not o then
			local msg = "Wrong item in list: " .. tostring(item)
			if owner then
				msg = msg .. " in " .. tostring(std.dispof(owner))
			end
			if owner and not load then
				std.err_in(owner, nil, msg)
			else
				err(msg, 2)
			end
			ordered = false
		else
			rawset(self, i, o)
			if plain then
				enter(self, o)
				local p = tonumber(o.pri) or 0
				if last and p < last then
					ordered = false
				end
				last = p
			else
				self:__attach(o)
			end
		end
	end
	if owner then
		self:attach(owner)
	end
	if not plain or not ordered then
		self:sort()
	end
end

function list:lookup(item)
	if std.is_tag(item) then
		for i = 1, #self do
			local o = self[i]
			if type(o) == "table" and o.tag == item then
				return o, i
			end
		end
		return nil
	end
	local o = resolve(item)
	if not o then
		return nil
	end
	local i = index_of(self, o)
	if i then
		return o, i
	end
	return nil
end

function list:srch(item)
	local o, i = self:lookup(item)
	if o and o:visible() then
		return o, i
	end
	return nil
end

function list:empty()
	return #self == 0
end

local function insert_at(self, pos, o)
	for i = #self, pos, -1 do
		rawset(self, i + 1, self[i])
	end
	rawset(self, pos, o)
end

local function normal_position(self, pos)
	local n = #self
	pos = math.floor(pos)
	if pos > n then
		return n + 1
	end
	if pos < 0 then
		pos = n + pos + 1
	end
	if pos <= 0 then
		return 1
	end
	return pos
end

function list:add(item, pos)
	local held = self:lookup(item)
	if held then
		return held
	end
	if pos ~= nil and type(pos) ~= "number" then
		err("Wrong parameter to list.add:" .. tostring(pos), 2)
		pos = nil
	end
	local o = resolve(item)
	if not o then
		err("Wrong argument to list:add(): " .. tostring(item), 2)
		return nil
	end
	mark_dirty(self)
	self:__attach(o)
	if pos == nil then
		rawset(self, #self + 1, o)
	else
		insert_at(self, normal_position(self, pos), o)
	end
	self:sort()
	return o
end

function list:del(item)
	local o, i = self:lookup(item)
	if not o then
		return nil
	end
	mark_dirty(self)
	table.remove(self, i)
	if not index_of(self, o) then
		self:__detach(o)
	end
	self:sort()
	return o, i
end

function list:replace(item, new)
	local _, i = self:del(item)
	if i then
		return self:add(new, i)
	end
	return nil
end

-- The elements as they stand now: a walk over them is not disturbed by the
-- changes it makes to the list.
local function elements_of(l)
	local items = {}
	for i = 1, #l do
		items[i] = l[i]
	end
	return items
end

function list:cat(other, pos)
	if not is_obj(other, "list") then
		err("Wrong argument to list:cat(): " .. tostring(other), 2)
		return self
	end
	-- Counted once, from the list as it is: stepping on from a position that
	-- counts from the end or means the front would scatter the elements.
	if type(pos) == "number" then
		pos = normal_position(self, pos)
	end
	for _, o in ipairs(elements_of(other)) do
		if pos then
			self:add(o, pos)
			pos = pos + 1
		else
			self:add(o)
		end
	end
	return self
end

function list:zap()
	for i = #self, 1, -1 do
		self:del(self[i])
	end
	return self
end

function list:for_each(fn, ...)
	if type(fn) ~= "function" then
		err("Wrong parameter to list:for_each: " .. tostring(fn), 2)
		return nil
	end
	for _, o in ipairs(elements_of(self)) do
		local a, b = fn(o, ...)
		if a ~= nil or b ~= nil then
			return a, b
		end
	end
	return nil
end

for _, name in ipairs { "disable", "enable", "close", "open" } do
	list[name] = function(self)
		for i = 1, #self do
			local o = self[i]
			if is_obj(o) then
				o[name](o)
			end
		end
	end
end

-- Both listings gather their pieces in a table: concatenating onto the text
-- so far would cost time quadratic in the number of elements.
function list:display()
	if #self == 0 then return end
	local parts, n = {}, 0
	local sd = std.space_delim
	for i = 1, #self do
		local o = self[i]
		-- Every element after the first piece leaves a separator, even when it
		-- shows nothing; the formatter settles the blanks.
		if n > 0 then
			n = n + 1
			parts[n] = sd
		end
		if is_obj(o) and o:visible() then
			local d = o:display()
			if type(d) == "string" and o.__xref then
				d = o:__xref(d)
			end
			if type(d) == "string" then
				n = n + 1
				parts[n] = d
			end
			if not o:closed() and is_obj(o.obj, "list") then
				local inner = o.obj:display()
				if inner then
					if n > 0 then
						n = n + 1
						parts[n] = sd
					end
					n = n + 1
					parts[n] = inner
				end
			end
		end
	end
	if n > 0 then return table.concat(parts) end
end

local function link_entry(o)
	local ref = o.nam
	if type(ref) == "number" then
		ref = "# " .. tostring(ref)
	end
	local disp = std.dispof(o)
	if disp == nil then
		return nil
	end
	return "{" .. std.esc(ref) .. std.delim .. std.esc(tostring(disp)) .. "}"
end

function list:__dump(recurse)
	local parts, n = {}, 0
	for i = 1, #self do
		local o = self[i]
		if is_obj(o) and o:visible() then
			local entry = link_entry(o)
			if entry then
				n = n + 1
				parts[n] = entry
			end
			if recurse and not o:closed() then
				local inner = o:__dump(true)
				if inner then
					n = n + 1
					parts[n] = inner
				end
			end
		end
	end
	if n > 0 then return table.concat(parts, std.delim) end
end

local function element_ref(o)
	local nam = std.deref(o)
	if type(nam) == "number" then
		if nam ~= math.floor(nam) then
			return tostring(nam)
		end
		return string.format("%d", nam)
	elseif type(nam) == "string" then
		return string.format("%q", nam)
	end
	err("Can not do deref on: " .. tostring(o), 3)
end

function list:__save(fp, prefix)
	if not rawget(self, "__dirty_flag") then
		return nil
	end
	local refs = {}
	for i = 1, #self do
		refs[#refs + 1] = element_ref(self[i]) or "nil"
	end
	fp:write(string.format("%s = std.list { %s }:__dirty(true)\n", prefix, table.concat(refs, ", ")))
end
