-- vorn3 class system and object registry.
--
-- Members other parts use:
--   std.class(t, parent)       make a class; calling it runs cls:new(decl, ...) and sets the class
--   std.obj                    base class; std.obj.new(cls, v) is the object constructor that
--                              room/world/player/... `new` call last (cls is the class being made)
--   std.ref(o), std.deref(o), std.nameof(o), std.dispof(o), std.titleof(o)
--   std.is_obj(v, kind), std.is_system(o), std.is_tag(n), std.var(t), std.dirty(o)
--   std.setvar(o, k, v)        make k a variable of o holding v (what `o "k"(v)` does)
--   std.new(fn, ...), std.delete(o)           dynamic objects
--   std.for_each_obj(fn, ...), std.for_all(fn, ...)
--   std.clone(t), std.dump(t, strict, nested), std.sort(t, fn)
--   std.rebuild_registry()     keep only system objects (for `done`); returns the names dropped
--   std.__resolve(o)           like ref, but never raises: the object or nothing
--   std.__is_obj(v, kind)      is_obj without the method form, for the core parts
-- The dump writes names, strings and numbers as core/quoting.lua does.
-- Object layout: __ro declared values (the declaration table itself), __var set of variable
-- names, __in the one list holding it (false when none), __list the lists holding it once
-- more than one did; variables and raw fields are the object's own fields. __var and __list
-- are made on the first write; until then a plain read of __var gives a shared empty table
-- (std.obj.__var) and one of __list the list in __in as a table of one, or the shared empty
-- table, while rawget gives nil. An object declared without contents gets its `obj` list on
-- the first read of `obj`.
local std = vorn
local type, rawget, rawset, select, tostring = type, rawget, rawset, select, tostring
local getmetatable = getmetatable
local err = std.err
local both = std.both
-- what a save must ask (changes.lua)
local changes = std.__changes
local noted = changes.seen

local function set(name, f)
	std[name] = both(f)
end

-- The field that marks each kind, made once per kind.
local kind_fields = setmetatable({}, {
	__index = function(t, kind)
		local field = "__" .. kind .. "_type"
		if type(kind) == "string" then
			t[kind] = field
		end
		return field
	end,
})

local function is_obj(v, kind)
	if type(v) ~= "table" then
		return false
	end
	if kind == nil then
		return v.__obj_type
	end
	return v[kind_fields[kind]]
end
set("is_obj", is_obj)
-- the plain form, for the core parts that test kinds on their hot paths
std.__is_obj = is_obj

local byte = string.byte

local function is_tag(n)
	return type(n) == "string" and byte(n, 1) == 35 -- "#"
end
set("is_tag", is_tag)

local function is_system_name(n)
	if type(n) ~= "string" then
		return false
	end
	local c = byte(n, 1)
	return c == 64 or c == 36 -- "@", "$"
end

set("is_system", function(v)
	return is_obj(v) and is_system_name(v.nam) or false
end)

-- An instance (not a class table) of the object kinds.
local function is_instance(v)
	return type(v) == "table" and rawget(v, "__ro") ~= nil and is_obj(v) and true or false
end

-- Resolves without raising: an object, or nothing.
local function resolve(o)
	if type(o) == "table" then
		if is_obj(o) then
			return o
		end
		return nil
	end
	if o == nil then
		return nil
	end
	return std.objects[o] or nil
end
std.__resolve = resolve

set("ref", function(o)
	if type(o) == "table" then
		if is_obj(o) then
			return o
		end
		err("Reference to wrong object: " .. tostring(o), 2)
		return nil
	end
	local v = o ~= nil and std.objects[o] or nil
	if v then
		return v
	end
	if std.noerror then
		std.dprint("Reference to non-existing object: ", tostring(o))
		return {}
	end
	return nil
end)

set("deref", function(o)
	if type(o) == "table" then
		if is_obj(o) then
			return o.nam
		end
		return nil
	end
	if o ~= nil and std.objects[o] then
		return o
	end
	return nil
end)

set("nameof", function(o)
	local v = resolve(o)
	if not v then
		err("Wrong parameter to std.nameof: " .. tostring(o), 2)
		return nil
	end
	return v.nam
end)

local function dispof(o)
	local v = resolve(o)
	if not v then
		err("Wrong parameter to std.dispof", 2)
		return nil
	end
	if v.disp ~= nil then
		return (std.call(v, "disp"))
	end
	if v.__autoname then
		if v.tag then
			return (v.tag:sub(2))
		end
		if type(v.nam) == "number" then
			return tostring(v.nam)
		end
		err("No nam nor disp are specified for obj: " .. tostring(v.nam), 2)
		return nil
	end
	return v.nam
end
set("dispof", dispof)

set("titleof", function(o)
	local v = resolve(o)
	if not v then
		err("Wrong parameter to std.titleof", 2)
		return nil
	end
	if v.title ~= nil then
		return (std.call(v, "title"))
	end
	return dispof(v)
end)

set("var", function(t)
	if type(t) ~= "table" then
		err("Wrong std.var() argument", 2)
		return t
	end
	rawset(t, "__var_type", true)
	return t
end)

set("dirty", function(o)
	if type(o) ~= "table" then
		return false
	end
	local d = o.__dirty
	if type(d) ~= "function" then
		return false
	end
	return d(o) or false
end)

-- Tables that hold no dirty operation are moved out of the declared values
-- on first read, so that changes made inside them are saved.
local function is_plain_table(v)
	if type(v) ~= "table" then
		return false
	end
	if getmetatable(v) == nil then
		return true
	end
	return v.__dirty == nil
end

-- Objects that dropped their contents (`obj` set to nothing): the lazy
-- contents must not come back for them.
local no_contents = setmetatable({}, { __mode = "k" })

local function make_variable(o, k, v)
	local ro = rawget(o, "__ro")
	local var = rawget(o, "__var")
	if not var then
		var = {}
		rawset(o, "__var", var)
	end
	var[k] = true
	ro[k] = nil
	if k == "obj" and v == nil then
		no_contents[o] = true
	end
	if not noted[o] or k == "nam" then
		changes.variable(o, k)
	end
	if is_obj(v, "list") then
		v:attach(o)
	end
	rawset(o, k, v)
end

-- The contents of an object declared without any, made at the first read:
-- most objects of a big world never hold anything.
local function lazy_contents(o, ro)
	if no_contents[o] then
		return nil
	end
	local l = std.list({})
	ro.obj = l
	l:attach(o)
	return l
end

-- An object's own `__ro` is read as a plain field: the index runs only for
-- fields the object lacks, so `o.__ro` is a raw hit on every object, and a
-- table without one asks here for "__ro" once, which the class answers.
local function object_index(cls)
	return function(o, k)
		if k == "__ro" then
			return cls[k]
		end
		local ro = o.__ro
		if ro then
			local v = ro[k]
			if v ~= nil then
				-- is_plain_table, written out: this runs for most reads
				if type(v) == "table" and std.game and (getmetatable(v) == nil or v.__dirty == nil) then
					make_variable(o, k, v)
				end
				return v
			end
			if k == "obj" then
				local l = lazy_contents(o, ro)
				if l then return l end
			elseif k == "__list" then
				local one = rawget(o, "__in")
				if one then return { one } end
			end
		end
		return cls[k]
	end
end

local function check_function_value(o, k, v)
	if type(v) == "function" and not std.functions[v] then
		err("Wrong variable operation: " .. tostring(k) .. " at " .. tostring(o), 3)
	end
end

local function object_newindex(o, k, v)
	local ro = rawget(o, "__ro")
	if not ro then
		-- lists and other instances that are no objects
		if std.game then
			rawset(o, "__dirty_flag", true)
			changes.list(o)
		end
		rawset(o, k, v)
		return nil
	end
	if not std.game then
		ro[k] = v
		if k == "obj" and v == nil then
			no_contents[o] = true
		end
		if type(v) == "table" then
			changes.declared(o, v)
		end
		return nil
	end
	rawset(o, "__dirty_flag", true)
	check_function_value(o, k, v)
	local var = rawget(o, "__var")
	local allowed = std.nostrict
		or (type(k) == "string" and k:sub(1, 2) == "__")
		or (var and var[k])
		or ro[k] ~= nil
		or (k == "obj" and not no_contents[o])
	if not allowed then
		err("Set unitialized variable: " .. tostring(k) .. " at " .. tostring(o), 2)
	end
	make_variable(o, k, v)
end

local function setvar(o, k, v)
	if v == nil then
		v = false
	end
	local ro = rawget(o, "__ro")
	if not ro then
		rawset(o, k, v)
		return o
	end
	if not std.game then
		ro[k] = v
		if type(v) == "table" then
			changes.declared(o, v)
		end
		return o
	end
	rawset(o, "__dirty_flag", true)
	check_function_value(o, k, v)
	make_variable(o, k, v)
	return o
end
set("setvar", setvar)

local function default_text(t)
	local mt = getmetatable(t)
	setmetatable(t, nil)
	local s = tostring(t)
	setmetatable(t, mt)
	return s
end

local function object_tostring(o)
	if not is_instance(o) then
		return default_text(o)
	end
	local s = dispof(o)
	if s == nil then
		return tostring(o.nam)
	end
	return tostring(s)
end

local function object_pow(a, b)
	local o, v = a, b
	if not is_instance(a) then
		o, v = b, a
	end
	if is_tag(v) then
		return o.tag == v
	end
	if type(v) == "string" or type(v) == "number" then
		return o.nam == v
	end
	return rawequal(o, v)
end

local function object_call(o, k)
	return function(v)
		return setvar(o, k, v)
	end
end

local function class_call(cls, ...)
	local o = cls:new(...)
	if type(o) == "table" then
		setmetatable(o, cls)
		if rawget(o, "__ro") then
			changes.classed(o)
		end
	end
	return o
end

set("class", function(t, parent)
	rawset(t, "nam", "*class*")
	t.__index = object_index(t)
	t.__newindex = object_newindex
	t.__tostring = object_tostring
	t.__pow = object_pow
	t.__call = object_call
	t.__dirty = t.__dirty or (parent and parent.__dirty)
	setmetatable(t, { __index = parent, __call = class_call })
	changes.class(t)
	return t
end)

-- the dirty operation of every class instance
local function dirty_op(self, v)
	if v == nil then
		return rawget(self, "__dirty_flag")
	end
	if std.game then
		rawset(self, "__dirty_flag", v)
		if v and not rawget(self, "__ro") then
			changes.list(self)
		end
	end
	return self
end

-- names and numbers

-- Lowest number that may be free: every number below it holds an entry.
local first_free = 1

local function next_number()
	local objects = std.objects
	if first_free > 1 and objects[first_free - 1] == nil then
		first_free = 1
	end
	while objects[first_free] ~= nil do
		first_free = first_free + 1
	end
	return first_free
end

local function slot_freed(n)
	if type(n) == "number" and n >= 1 and n < first_free then
		first_free = n
	end
end

local function wrap_dynamic(id)
	if id < -std.max_dynamic or id >= 0 then
		return -1
	end
	return id
end

local function next_dynamic()
	local objects = std.objects
	local start = wrap_dynamic(std.next_dynamic or -1)
	local id = start
	repeat
		if objects[id] == nil then
			std.next_dynamic = wrap_dynamic(id - 1)
			return id
		end
		id = wrap_dynamic(id - 1)
	until id == start
	err("No free ids for dynamic objects", 4)
end

local function tagged_name(tag)
	local names = std.tags[tag]
	if not names then
		names = {}
		std.tags[tag] = names
	end
	local base = tag:sub(2) .. "#"
	local n = #names
	while std.objects[base .. n] ~= nil do
		n = n + 1
	end
	local name = base .. n
	names[#names + 1] = name
	return name
end

local REPLACEABLE = { main = true, player = true, game = true }

-- Gives v its name; returns the name, or nothing after a reported error.
local function assign_name(v)
	local nam = v.nam
	if is_tag(nam) then
		v.tag = nam
		nam = nil
	end
	if nam == nil then
		if std.__in_new then
			nam = next_dynamic()
		elseif v.tag then
			nam = tagged_name(v.tag)
		else
			nam = next_number()
		end
		if nam == nil then
			return nil
		end
		v.nam = nam
		v.__autoname = true
		return nam
	end
	if type(nam) ~= "string" and type(nam) ~= "number" then
		err("Wrong .nam in object.", 4)
		return nil
	end
	local old = std.objects[nam]
	if old and not is_system_name(nam) and not REPLACEABLE[nam] then
		err("Duplicated object: " .. tostring(nam), 4)
	end
	return nam
end

-- Positional elements of a declaration: plain tables give raw fields,
-- tables marked by var give declared fields.
local function merge_positional(v)
	local keys = {}
	for k in pairs(v) do
		if type(k) == "number" then
			keys[#keys + 1] = k
		end
	end
	table.sort(keys)
	local raw = {}
	for _, i in ipairs(keys) do
		local t = v[i]
		v[i] = nil
		if type(t) ~= "table" then
			err("Wrong declaration: " .. tostring(t), 4)
		else
			local declared = rawget(t, "__var_type")
			for key, val in pairs(t) do
				if type(key) ~= "string" then
					err("Wrong var name: " .. tostring(key), 4)
				elseif key ~= "__var_type" then
					v[key] = val
					raw[key] = not declared or nil
				end
			end
		end
	end
	return raw
end

local obj = {
	__obj_type = true,
	__dirty = dirty_op,
}
std.class(obj)
std.obj = obj

-- What an object reads for its variables and for the lists that hold it
-- before it has any: one empty table for all, never written.
local NONE = setmetatable({}, {
	__newindex = function()
		error("the empty variables and holders of objects are shared and never written", 2)
	end,
})
obj.__var = NONE
obj.__list = NONE

local function is_class(t)
	return type(t) == "table" and rawget(t, "nam") == "*class*"
end

-- Where the game declared an object ("main3.lua:12"), for errors raised on
-- its behalf when no line of the game runs (see err_in): the first line of
-- the game's files that gives its name. Looked up only then, since asking
-- for the running line at every declaration costs a big world's start dear.
local function game_files()
	local files = { std.startfile or "main3.lua" }
	for _, f in ipairs(std.sorted_keys(std.includes or {})) do files[#files + 1] = f end
	for _, f in ipairs(std.files or {}) do files[#files + 1] = f end
	return files
end

function std.declared_at(o)
	local name = type(o) == "table" and o.nam
	if type(name) ~= "string" then return nil end
	local quoted = name:gsub("%W", "%%%0")
	local patterns = { "nam%s*=%s*\"" .. quoted .. "\"", "nam%s*=%s*'" .. quoted .. "'" }
	for _, file in ipairs(game_files()) do
		local ok, f = pcall(io.open, file, "r")
		if ok and f then
			local n = 0
			for line in f:lines() do
				n = n + 1
				if line:find(patterns[1]) or line:find(patterns[2]) then
					f:close()
					return file .. ":" .. n
				end
			end
			f:close()
		end
	end
end

-- One pass over a declaration: whether it has positional elements, and the
-- fields that would hide a method of obj (told once the name is known).
local function scan_declaration(v, check)
	local positional, clash = false, nil
	for k, val in next, v do
		if type(k) == "number" then
			positional = true
		elseif check and type(obj[k]) == "function" and type(val) ~= "function" then
			clash = clash or {}
			clash[#clash + 1] = k
		end
	end
	return positional, clash
end

-- The declaration table becomes the object's declared values; the object is
-- a new table that holds them, its raw fields and, once they are needed, its
-- variables and the lists that hold it.
function obj.new(cls, v)
	if not is_class(cls) then
		cls, v = obj, cls
	end
	if std.game and not std.__in_new and not std.__in_gamefile then
		err("Use std.new() to create dynamic objects:" .. tostring(v), 3)
	end
	if type(v) ~= "table" then
		err("Wrong argument to std.obj:" .. tostring(v), 3)
		return nil
	end
	local check = not std.nostrict_new
	local positional, clash = scan_declaration(v, check)
	local raw
	if positional then
		raw = merge_positional(v)
	end
	local nam = assign_name(v)
	if nam == nil then
		return nil
	end
	local contents = v.obj
	if contents ~= nil then
		if type(contents) ~= "table" then
			err("Wrong .obj attr in object:" .. tostring(nam), 3)
			contents = {}
		end
		v.obj = std.list(contents)
	end
	local o = { __ro = v, __in = false }
	if raw then
		-- the merged fields are checked with the others, in the order of the table
		clash = nil
		local moved = {}
		for k, val in pairs(v) do
			if raw[k] then
				moved[k] = val
			elseif check and type(obj[k]) == "function" and type(val) ~= "function" then
				err("Overwrited object method: '" .. tostring(k) .. "' in: " .. tostring(nam), 3)
			end
		end
		for k, val in pairs(moved) do
			v[k] = nil
			o[k] = val
		end
	end
	if clash then
		for i = 1, #clash do
			err("Overwrited object method: '" .. tostring(clash[i]) .. "' in: " .. tostring(nam), 3)
		end
	end
	setmetatable(o, cls)
	local old = std.objects[nam]
	std.objects[nam] = o
	changes.registered(o, old)
	if type(std.__in_init) == "table" then
		table.insert(std.__in_init, o)
	end
	return o
end

-- methods of every object

function obj:type(kind)
	return is_obj(self, kind)
end

function obj:with(...)
	local list = self.obj
	local function put(x)
		if std.game then
			list:add(x)
		else
			rawset(list, #list + 1, x)
		end
	end
	for i = 1, select("#", ...) do
		local x = select(i, ...)
		if type(x) == "table" and not is_obj(x) then
			for _, y in ipairs(x) do
				put(y)
			end
		else
			put(x)
		end
	end
	return self
end

function obj:actions(kind, v)
	kind = kind or "act"
	if type(kind) ~= "string" then
		err("Wrong argument to obj:actions(): " .. tostring(kind), 2)
		return 0
	end
	local key = "__nr_" .. kind
	local old = self[key] or 0
	if type(v) == "number" then
		self[key] = v
	elseif v == false then
		self[key] = nil
	end
	return old
end

function obj:__renam(n)
	local old = self.nam
	if n == old then
		return nil
	end
	if std.objects[n] then
		err("Duplicated obj name: " .. tostring(n), 2)
		return nil
	end
	std.objects[old] = nil
	slot_freed(old)
	std.objects[n] = self
	changes.renamed()
	if rawget(self, "nam") ~= nil then
		rawset(self, "nam", n)
	else
		rawget(self, "__ro").nam = n
	end
	return self
end

-- The lists among the fields, initialised in the order of the field names:
-- a list that names a missing object raises, and which one does must not
-- depend on the hash order.
local function is_list_value(v)
	return type(v) == "table" and rawget(v, "__list_type") == nil and is_obj(v, "list")
end

local function init_lists_of(tbl, owner, load)
	-- Most objects have one list (obj) or none: no table is made for them.
	-- `__in` is the list that holds the object, not one of its own.
	local first, names
	for k, v in next, tbl do
		if type(v) == "table" and k ~= "__in" and is_list_value(v) then
			if first == nil then
				first = k
			else
				names = names or { first }
				names[#names + 1] = k
			end
		end
	end
	if not names then
		if first ~= nil then rawget(tbl, first):__ini(owner, load) end
		return
	end
	table.sort(names, std.key_before)
	for _, k in ipairs(names) do
		rawget(tbl, k):__ini(owner, load)
	end
end
std.init_lists_of = init_lists_of

-- An object without an ini handler needs no call: the call rule gives
-- nothing for it (unless a game put a call rule of its own in place).
local builtin_call = std.call

function obj:__ini(load)
	init_lists_of(self, self, load)
	init_lists_of(rawget(self, "__ro"), self, load)
	if self.ini == nil and std.call == builtin_call then
		return nil, nil, nil
	end
	return std.call(self, "ini", load)
end

function obj:close()
	self.__closed = true
	return self
end

function obj:open()
	self.__closed = false
	return self
end

function obj:closed()
	return self.__closed or false
end

function obj:disable()
	self.__disabled = true
	return self
end

function obj:enable()
	self.__disabled = false
	return self
end

function obj:disabled()
	return self.__disabled or false
end

function obj:visible()
	return not self:disabled()
end

function obj:empty()
	for _, o in ipairs(self.obj) do
		if is_obj(o) and not o:disabled() then
			return false
		end
	end
	return true
end

function obj:display()
	return (std.call(self, "dsc"))
end

-- The lists that hold an object (its __in or its __list).
local function holders(o)
	local held = rawget(o, "__list")
	if held then
		return held
	end
	local one = rawget(o, "__in")
	if one then
		return { one }
	end
	return NONE
end

function obj:__where()
	local copy = {}
	for i, l in ipairs(holders(self)) do
		copy[i] = l
	end
	return copy
end

function obj:where(t)
	if t ~= nil and type(t) ~= "table" then
		err("Wrong argument to obj:where: " .. tostring(t), 2)
		return nil
	end
	local first
	for _, l in ipairs(holders(self)) do
		for _, owner in ipairs(rawget(l, "__list") or NONE) do
			if owner ~= self and owner.lookup and owner:lookup(self) then
				if not t then
					return owner
				end
				first = first or owner
				t[#t + 1] = owner
			end
		end
	end
	return first
end

function obj:inroom(t)
	t = t or {}
	if type(t) ~= "table" then
		err("Wrong argument to room: " .. tostring(t), 2)
		return nil
	end
	local first
	local seen = { [self] = true }
	local level = {}
	self:where(level)
	while #level > 0 do
		local nxt = {}
		for _, h in ipairs(level) do
			if not seen[h] then
				seen[h] = true
				if is_obj(h, "room") then
					first = first or h
					t[#t + 1] = h
				else
					h:where(nxt)
				end
			end
		end
		level = nxt
	end
	return first
end

function obj:remove(w)
	if w ~= nil then
		local place = resolve(w)
		if not place then
			err("Wrong where in obj:remove()", 2)
			return nil
		end
		local o, l = place:lookup(self)
		if not o then
			return nil
		end
		l:del(self)
		return self, { place }
	end
	local holders = {}
	self:where(holders)
	for _, h in ipairs(holders) do
		local _, l = h:lookup(self)
		if l then
			l:del(self)
		end
	end
	return self, holders
end

function obj:purge()
	for _, l in ipairs(self:__where()) do
		l:del(self)
	end
	return self
end

-- Tags match by `tag`; anything else is resolved once and matched by identity.
local function search(self, w, visible_only)
	if visible_only and (not self:visible() or self:closed()) then
		return nil
	end
	local list = self.obj
	if not list then
		return nil
	end
	local o, i
	if visible_only then
		o, i = list:srch(w)
	else
		o, i = list:lookup(w)
	end
	if o then
		return o, list, i
	end
	for _, e in ipairs(list) do
		if is_obj(e) then
			local a, b, c
			if visible_only then
				a, b, c = e:srch(w)
			else
				a, b, c = e:lookup(w)
			end
			if a then
				return a, b, c
			end
		end
	end
	return nil
end

function obj:srch(w)
	return search(self, w, true)
end

function obj:lookup(w)
	return search(self, w, false)
end

function obj:for_each(fn, ...)
	for _, o in ipairs(self.obj) do
		local a, b = fn(o, ...)
		if a ~= nil then
			return a, b
		end
		if b ~= false and is_obj(o) then
			local x, y = o:for_each(fn, ...)
			if x ~= nil then
				return x, y
			end
		end
	end
	return nil
end

function obj:__dump()
	if not self:visible() or self:closed() then
		return nil
	end
	return self.obj:__dump(true)
end

local function world()
	return std.objects.game
end

function obj:lifeon()
	local w = world()
	if w then
		w:lifeon(self)
	end
	return self
end

function obj:lifeoff()
	local w = world()
	if w then
		w:lifeoff(self)
	end
	return self
end

function obj:live()
	local w = world()
	if w then
		return w:live(self)
	end
end

-- references and the registry

-- The registry's keys in order (numbers, then names), kept from one call to
-- the next while the same keys are registered: the world's initialisation,
-- the end of the world and every save ask for them, and sorting the names of
-- a big world costs more than checking them. While the registry and its
-- count of changes are those of the last call nothing is checked; a world
-- made again from the game's files registers the same keys in a new
-- registry, which is checked key by key, so a load sorts nothing. The check
-- needs no set of the keys: when every kept key is registered and the
-- registry holds as many keys, they are the same. The array is shared:
-- callers only read it.
local order = { keys = nil, registry = nil, count = -1 }

local function same_keys(objects, keys)
	local n = 0
	for _ in next, objects do
		n = n + 1
	end
	if n ~= #keys then
		return false
	end
	for i = 1, n do
		if objects[keys[i]] == nil then
			return false
		end
	end
	return true
end

local function registry_keys()
	local objects, keys = std.objects, order.keys
	if keys and order.registry == objects and order.count == changes.count then
		return keys
	end
	if not (keys and same_keys(objects, keys)) then
		keys = std.sorted_keys(objects)
		order.keys = keys
	end
	order.registry, order.count = objects, changes.count
	return keys
end
std.registry_keys = registry_keys

set("for_each_obj", function(fn, ...)
	local objects = std.objects
	for _, k in ipairs(registry_keys()) do
		local o = objects[k]
		if o then
			local a, b = fn(o, ...)
			if a ~= nil and b ~= nil then
				return a, b
			end
		end
	end
end)

set("for_all", function(fn, ...)
	if type(fn) ~= "function" then
		err("Wrong 1-st argument to for_all(): " .. tostring(fn), 2)
		return nil
	end
	for i = 1, select("#", ...) do
		fn((select(i, ...)))
	end
end)

set("rebuild_registry", function()
	local kept, dropped = {}, {}
	local objects = std.objects
	for _, k in ipairs(registry_keys()) do
		local o = objects[k]
		if o and is_system_name(o.nam) then
			kept[k] = o
		elseif o then
			dropped[#dropped + 1] = k
		end
	end
	std.objects = kept
	changes.rebuilt(kept)
	first_free = 1
	return dropped
end)

-- dynamic objects

local clone

set("new", function(fn, ...)
	if not std.game then
		err("You can not use new() from global context.", 2)
	end
	if type(fn) ~= "function" then
		err("Wrong parameter to std.new", 2)
		return nil
	end
	if not std.functions[fn] then
		err("Function is not declared in 1-st argument of std.new", 2)
	end
	local n = select("#", ...)
	local args = { ... }
	local copies = {}
	for i = 1, n do
		copies[i] = clone(args[i])
	end
	local o = std.section("new", fn, std.unpack(copies, 1, n))
	if type(o) ~= "table" then
		err("Constructor did not return object:" .. tostring(std.functions[fn]), 2)
		return nil
	end
	rawset(o, "__dynamic", { fn = fn, arg = args })
	changes.note(o)
	o:__ini()
	return o
end)

set("delete", function(o)
	local v = resolve(o)
	if not v then
		err("Delete non object table", 2)
		return nil
	end
	local nam = v.nam
	if type(nam) == "number" and not rawget(v, "__dynamic") then
		std.objects[nam] = false
	else
		std.objects[nam] = nil
		slot_freed(nam)
	end
	changes.deleted(v)
end)

-- table utilities

clone = function(t, seen)
	if type(t) ~= "table" or is_obj(t) then
		return t
	end
	seen = seen or {}
	if seen[t] then
		err("Recursive tables not supported by std.clone", 3)
		return t
	end
	seen[t] = true
	local copy = {}
	for k, v in pairs(t) do
		rawset(copy, clone(k, seen), clone(v, seen))
	end
	local mt = getmetatable(t)
	if type(mt) == "table" then
		setmetatable(copy, mt)
	end
	return copy
end
set("clone", function(t)
	return clone(t)
end)

-- the dump's names and strings (core/quoting.lua)
local is_identifier = std.is_identifier
local quote = std.quote

local function is_dumped_object(v)
	return is_obj(v) and rawget(v, "nam") ~= "*class*"
end

local dump_value

local function dump_table(t, strict, seen)
	local numbers, strings = {}, {}
	for k, v in pairs(t) do
		local kt = type(k)
		if kt == "string" and k:sub(1, 2) == "__" then
			-- the runtime's own state is never written
		elseif kt ~= "string" and kt ~= "number" then
			if strict then
				err("Wrong key type in table: " .. kt, 4)
			end
		elseif (type(v) == "function" and not std.functions[v]) or std.is_proxy(v) then
			if strict then
				err("Can not save table item (" .. tostring(k) .. ") with type: " .. type(v), 4)
			end
		elseif kt == "number" then
			numbers[#numbers + 1] = k
		else
			strings[#strings + 1] = k
		end
	end
	table.sort(numbers)
	local entries = {}
	local positional = 0
	for _, k in ipairs(numbers) do
		local s = dump_value(t[k], strict, true, seen)
		if s ~= "" then
			if k == positional + 1 and #entries == positional then
				positional = k
				entries[#entries + 1] = s
			else
				entries[#entries + 1] = "[" .. std.number_text(k) .. "] = " .. s
			end
		end
	end
	for _, k in ipairs(strings) do
		local s = dump_value(t[k], strict, true, seen)
		if s ~= "" then
			if is_identifier(k) then
				entries[#entries + 1] = k .. " = " .. s
			else
				entries[#entries + 1] = "[" .. quote(k) .. "] = " .. s
			end
		end
	end
	return "{ " .. table.concat(entries, ", ") .. " }"
end

dump_value = function(v, strict, nested, seen)
	local t = type(v)
	if t == "string" then
		return quote(v)
	elseif t == "number" then
		if strict then return std.saved_number_text(v) end
		return std.number_text(v)
	elseif t == "boolean" then
		return tostring(v)
	elseif t == "function" then
		local name = std.functions[v]
		if name then
			return name
		end
		if strict then
			err("Can not save undeclared function", 3)
		end
		return ""
	elseif t ~= "table" then
		return ""
	end
	if nested and std.tables[v] then
		return std.tables[v]
	end
	if is_dumped_object(v) then
		local nam = v.nam
		if type(nam) == "number" then
			if nam == math.floor(nam) then
				return string.format("std(%d)", nam)
			end
			return "std(" .. tostring(nam) .. ")"
		end
		return string.format("std %s", quote(tostring(nam)))
	end
	if strict and getmetatable(v) ~= nil then
		err("Can not save classes", 3)
		return ""
	end
	if seen[v] then
		err("Can not save table with cross-references.", 3)
		return ""
	end
	seen[v] = true
	return dump_table(v, strict, seen)
end

set("dump", function(t, strict, nested)
	return dump_value(t, strict, nested, {})
end)

-- Stable merge sort; fn(a, b) true puts a first, false puts b first, nothing keeps
-- the order. A plain less-than answers false both ways for equal elements; those
-- keep their order too, so that such comparators sort stably.
local function goes_after(fn, a, b)
	return fn(a, b) == false and fn(b, a) ~= false
end

local function merge_sort(t, fn, lo, hi, tmp)
	if hi - lo < 1 then
		return nil
	end
	local mid = math.floor((lo + hi) / 2)
	merge_sort(t, fn, lo, mid, tmp)
	merge_sort(t, fn, mid + 1, hi, tmp)
	local i, j, k = lo, mid + 1, lo
	while i <= mid and j <= hi do
		if goes_after(fn, t[i], t[j]) then
			tmp[k] = t[j]
			j = j + 1
		else
			tmp[k] = t[i]
			i = i + 1
		end
		k = k + 1
	end
	while i <= mid do
		tmp[k] = t[i]
		i, k = i + 1, k + 1
	end
	while j <= hi do
		tmp[k] = t[j]
		j, k = j + 1, k + 1
	end
	for x = lo, hi do
		rawset(t, x, tmp[x])
	end
end

set("sort", function(t, fn)
	merge_sort(t, fn, 1, #t, {})
	return t
end)
