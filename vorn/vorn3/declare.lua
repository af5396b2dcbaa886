-- Declarations of globals: `const`, `global` and `declare`, the guard of the
-- global table that turns a typo into an error, and the save hook that writes the
-- `global` variables in an order that keeps references between tables intact.
--
-- Members defined here: const, global, declare (also as globals), the system
-- object "@declare" (declarations, variables, ini).
local std = vorn

local type, pairs, ipairs, tostring = type, pairs, ipairs, tostring
local rawget, rawset, setmetatable, getmetatable = rawget, rawset, setmetatable, getmetatable
local getinfo = debug.getinfo

local declarations = {} -- name -> { value = , kind = , link = }
local variables = {}    -- names declared with `global`: the ones that are saved

-- The runtime's own files are not held to the guard: they probe optional
-- globals (a game's `init`, `start`) and define their own. Only game code is.
local from_runtime = std.is_runtime_source

local function started()
	return std.game ~= nil and std.game ~= false
end

local function source_of(level)
	local info = getinfo(level + 1, "S")
	return info and info.source or "=?"
end

local function register_function(name, value)
	if type(value) == 'function' and not std.functions[value] then
		std.functions[value] = name
	end
end

-- A system object outlives a restart and so does its declaration; the game's
-- file declaring it once more must not count as a duplicate.
local function same_system_object(d, value)
	return d ~= nil and std.is_system(d.value) and std.is_system(value)
		and std.deref(d.value) == std.deref(value)
end

-- level: how far up the game's calling line is, seen from here.
local function declare_one(kind, name, value, level)
	level = level or 3
	if type(name) ~= 'string' then
		std.err("Wrong declaration name: " .. tostring(name), level)
		return
	end
	local d = declarations[name]
	if d and d.kept and same_system_object(d, value) then
		-- The game's files run again after an unload: the kept declaration of a
		-- system object gives way to the new one, and its global to what it was.
		declarations[name] = nil
		rawset(_G, name, d.link)
	elseif d then
		std.err("Duplicate declaration: " .. name, level)
		return
	end
	local link = rawget(_G, name)
	declarations[name] = { value = value, kind = kind, link = link, initial = value }
	if link ~= nil and link ~= value then
		std.err("Overwite global declaration: " .. name, level)
	end
	if kind == 'global' then
		if type(value) == 'function' and not std.functions[value] then
			std.err("Use declare to declare function: " .. name, level)
			return
		end
		rawset(_G, name, value)
		variables[name] = true
	end
	register_function(name, value)
	if type(std.__in_init) == 'table' and std.is_obj(value, 'list') then
		table.insert(std.__in_init, value)
	end
end

local function declarer(kind)
	local function by_name(name)
		return function(value, ...)
			if value == std and select('#', ...) > 0 then value = ... end
			if started() then
				std.err("Use " .. kind .. " only in global context", 2)
				return
			end
			if value == nil then value = false end
			declare_one(kind, name, value)
			return value
		end
	end
	return function(n, ...)
		if n == std then n = ... end
		if started() then
			std.err("Use " .. kind .. " only in global context", 2)
			return
		end
		if type(n) == 'table' then
			for k, v in pairs(n) do declare_one(kind, k, v) end
			return n
		end
		if type(n) == 'string' then
			return by_name(n)
		end
		std.err("Wrong parameter to " .. kind, 2)
	end
end

for _, kind in ipairs { "const", "global", "declare" } do
	std[kind] = declarer(kind)
	rawset(_G, kind, std[kind])
end

-- The guard --------------------------------------------------------------

local function read_global(t, name)
	local d = declarations[name]
	if d then
		if started() and d.kind ~= 'const' then rawset(t, name, d.value) end
		return d.value
	end
	local src = source_of(2)
	if src:byte(1) ~= 64 or from_runtime(src) then return end -- 64: "@", a file
	std.err("Uninitialized global variable: " .. tostring(name) .. " in " .. src, 2)
end

local function write_declared(t, name, value, d)
	if value == d.value then return end
	if not started() then
		-- A definition after a forward declaration: the game's files give it
		-- again on a load, so saves may name it as they name the first value.
		d.value, d.initial = value, value
		register_function(name, value)
	elseif d.kind == 'const' then
		std.err("Modify read-only constant: " .. name, 3)
	else
		d.value = value
		rawset(t, name, value)
	end
end

local function write_global(t, name, value)
	local d = declarations[name]
	if not started() and std.is_obj(value) and not same_system_object(d, value) then
		declare_one("declare", name, value, 3)
		return
	end
	if d then
		write_declared(t, name, value, d)
		return
	end
	if started() or type(value) ~= 'function' then
		local src = source_of(2)
		if src ~= "=[C]" and not from_runtime(src) then
			std.err("Set uninitialized variable: " .. tostring(name) .. " in " .. src, 2)
			return
		end
	end
	rawset(t, name, value)
end

local guard = { __index = read_global, __newindex = write_global }
local previous_mt

local function install_guard()
	if getmetatable(_G) == guard then return end
	previous_mt = getmetatable(_G)
	setmetatable(_G, guard)
end

local function remove_guard()
	if getmetatable(_G) == guard then setmetatable(_G, previous_mt) end
	previous_mt = nil
end

-- Saving the variables ---------------------------------------------------

local function sorted(t)
	local keys = {}
	for k in pairs(t) do keys[#keys + 1] = k end
	table.sort(keys)
	return keys
end

local function current_value(name)
	local v = rawget(_G, name)
	if v == nil then v = declarations[name].value end
	return v
end

-- Objects keep their own reference form ("std 'name'"); naming them after a
-- global would tie saves to the game's global names.
local function table_names()
	local names = {}
	for _, name in ipairs(sorted(declarations)) do
		local v = current_value(name)
		if type(v) == 'table' and not std.is_obj(v) and names[v] == nil then
			names[v] = name
		end
	end
	return names
end

local function is_plain(v)
	return type(v) == 'table' and not std.is_obj(v) and getmetatable(v) == nil
end

-- Names of the declared tables reachable from a variable through plain tables,
-- and whether its own table is reached again from inside itself.
local function dependencies(name, names)
	local deps, seen = {}, {}
	local root = current_value(name)
	local loops = false
	local function visit(v)
		if type(v) ~= 'table' then return end
		if seen[v] then
			if v == root and names[v] == name then loops = true end
			return
		end
		seen[v] = true
		local n = names[v]
		if n and n ~= name then deps[n] = true end
		if not is_plain(v) then return end
		for k, x in pairs(v) do
			if not (type(k) == 'string' and k:sub(1, 2) == "__") then
				visit(k)
				visit(x)
			end
		end
	end
	visit(root)
	return deps, loops
end

local function sorted_members(t)
	local numbers, strings = {}, {}
	for k in pairs(t) do
		if type(k) == 'number' then
			numbers[#numbers + 1] = k
		elseif type(k) == 'string' and k:sub(1, 2) ~= "__" then
			strings[#strings + 1] = k
		end
	end
	table.sort(numbers)
	table.sort(strings)
	for _, k in ipairs(strings) do numbers[#numbers + 1] = k end
	return numbers
end

-- A global set to nil reads as its declared value. The game files give that
-- again on a load unless the game replaced it meanwhile, or it is a table the
-- game may have changed; then the value itself is written.
-- A list given to a global while the game runs is clean until something
-- changes it, and a clean list writes nothing: it counts as changed from then on.
local function saved_value(name)
	local v = rawget(_G, name)
	local d = declarations[name]
	if v == nil and (type(d.value) == 'table' or d.value ~= d.initial) then v = d.value end
	if v ~= d.initial and std.is_obj(v, 'list') and not std.dirty(v) then v:__dirty(true) end
	return v
end

-- Names as a save writes them (std.tables holds these too).
local expr = std.global_expr

-- A variable whose value is the table declared under its own name; any other
-- (a number, an object, the table of another declaration) is written as a value.
local function owns_table(name)
	local v = current_value(name)
	return is_plain(v) and std.tables[v] == expr(name)
end

-- Tables are made empty first and then filled member by member, so a reference
-- to any of them, the table itself included, finds the restored table.
local function write_made_then_filled(fp, list)
	for _, name in ipairs(list) do
		if owns_table(name) then fp:write(expr(name), " = {}\n") end
	end
	for _, name in ipairs(list) do
		if owns_table(name) then
			local t = current_value(name)
			for _, k in ipairs(sorted_members(t)) do
				std.save_var(t[k], fp, expr(name) .. std.varname(k))
			end
		end
	end
	for _, name in ipairs(list) do
		if not owns_table(name) then std.save_var(saved_value(name), fp, expr(name)) end
	end
end

local function write_variable(fp, name, loops)
	if loops[name] then
		write_made_then_filled(fp, { name })
	else
		std.save_var(saved_value(name), fp, expr(name))
	end
end

local function ready(deps, pending)
	for d in pairs(deps) do
		if pending[d] then return false end
	end
	return true
end

-- What is left when no variable is ready refers to each other in a cycle.
local function write_ordered(fp, pending, deps, loops)
	while next(pending) do
		local progress = false
		for _, name in ipairs(sorted(pending)) do
			if ready(deps[name], pending) then
				write_variable(fp, name, loops)
				pending[name] = nil
				progress = true
			end
		end
		if not progress then
			write_made_then_filled(fp, sorted(pending))
			return
		end
	end
end

local function save_variables(fp)
	local names = table_names()
	local deps, pending, loops = {}, {}, {}
	for name in pairs(variables) do
		deps[name], loops[name] = dependencies(name, names)
		if next(deps[name]) then pending[name] = true end
	end
	-- References to a declared table are written as the name that loads.
	local refs = {}
	for t, name in pairs(names) do refs[t] = expr(name) end
	std.tables = refs
	for _, name in ipairs(sorted(variables)) do
		if not pending[name] then write_variable(fp, name, loops) end
	end
	write_ordered(fp, pending, deps, loops)
end

-- Unloading ----------------------------------------------------------------

local function clear(t)
	for k in pairs(t) do t[k] = nil end
end

local function forget_game()
	remove_guard()
	local kept = {}
	for name, d in pairs(declarations) do
		if std.is_system(d.value) then
			d.kept = true
			kept[name] = d
		elseif d.link == nil then
			rawset(_G, name, nil)
		end
	end
	clear(std.functions)
	std.tables = {}
	declarations = kept
	variables = {}
end

std.obj {
	nam = '@declare';
	declarations = function() return declarations end;
	variables = function() return variables end;
	-- A declared list has no owner object: the load flag that ini gets must
	-- not reach the list's __ini, which would take it for one.
	ini = function()
		for name in pairs(declarations) do
			local v = current_value(name)
			if std.is_obj(v, 'list') then v:__ini() end
		end
	end;
}

std.mod_init(install_guard)
std.mod_done(forget_game)
std.mod_save(save_variables)
