-- The "vars" module: declared variables. `var { ... }` inside an object's
-- declaration, `global { ... }` for globals and `vorn.add_var` for either
-- make members state: a save always writes them, whatever their names. It
-- also narrows which other members are state: text keys beginning with "_".
--
-- Members defined here: var, global (globals), vorn.add_var, vorn.isForSave,
-- the system object "vars" (its ini sets the declared values that are
-- objects, and collects the declarations of the player and the game).
local vorn = vorn
local type, tostring, pairs, ipairs, rawget, rawset, print, select =
	type, tostring, pairs, ipairs, rawget, rawset, print, select
local err = vorn.err
local byte = string.byte
local UNDERSCORE = byte("_")

-- The globals' declarations live here, not in globals of their own.
local global_names, global_save = {}, {}
-- Declared values held until the collection: table -> { name -> value }.
local held = {}

local function is_declaration(t)
	return type(t) == "table" and rawget(t, "variable_type") ~= nil
end

local function names_of(s)
	if s == _G then
		return global_names
	end
	local names = rawget(s, "variables")
	if type(names) ~= "table" then
		names = {}
		rawset(s, "variables", names)
	end
	return names
end

local function declared(s, name)
	for _, n in ipairs(names_of(s)) do
		if n == name then
			return true
		end
	end
	return false
end

local function add_name(s, name)
	local names = names_of(s)
	names[#names + 1] = name
end

local function hold(s, name, value)
	local h = held[s]
	if not h then
		h = {}
		held[s] = h
	end
	h[name] = value
end

-- Takes in one declaration for the table s. `now` (global and add_var): a
-- value that is not an object is set at once.
local function take_in(s, decl, now)
	for k, v in pairs(decl) do
		if k == "variable_type" then
			-- the mark of a declaration, not a variable
		elseif type(k) == "number" then
			if type(v) == "string" then
				add_name(s, v)
			end
		else
			if declared(s, k) then
				err("Variable overwrites variables object: " .. tostring(k))
			end
			if now and not isObject(v) then
				local old = rawget(s, k)
				if old ~= nil then
					if s == _G then
						print("Global variable '" .. tostring(k) .. "' conflicts with " .. type(old))
					else
						err("Variable conflict: " .. tostring(k))
					end
				end
				rawset(s, k, v)
			else
				hold(s, k, v)
			end
			add_name(s, k)
		end
	end
end

-- Sets what was held and records every declared name as one to save.
local function collect(s)
	local h = held[s]
	held[s] = nil
	if h then
		for k, v in pairs(h) do
			if rawget(s, k) ~= nil then
				err("Variable overwrites object property: " .. tostring(k))
			end
			rawset(s, k, v)
		end
	end
	local names = names_of(s)
	local save = s == _G and global_save or rawget(s, "variables_save")
	if type(save) ~= "table" then
		save = {}
		rawset(s, "variables_save", save)
	end
	for _, n in ipairs(names) do
		save[n] = true
	end
end

-- The declarations written among the positional entries of a table.
local function take_positional(s)
	local found
	for k, v in pairs(s) do
		if type(k) == "number" and is_declaration(v) then
			found = found or {}
			found[#found + 1] = k
		end
	end
	if not found then
		return false
	end
	table.sort(found)
	for _, k in ipairs(found) do
		local decl = s[k]
		s[k] = false
		take_in(s, decl, false)
	end
	return true
end

-- Every object's declarations, before `obj` completes it.
vorn.obj_prepare[#vorn.obj_prepare + 1] = function(v)
	if take_positional(v) then
		collect(v)
	end
end

function var(t)
	if type(t) == "table" then
		t.variable_type = true
	end
	return t
end

function global(t)
	if type(t) ~= "table" then
		err("Wrong parameter to global.")
	end
	take_in(_G, t, true)
	if vorn.initialized then
		collect(_G)
	end
end

local function add_var(s, t)
	if t == nil then
		s, t = _G, s
	end
	if type(t) ~= "table" or type(s) ~= "table" then
		err("Wrong parameter to vorn.add_var.")
	end
	if not is_declaration(t) then
		var(t)
	end
	take_in(s, t, true)
	if vorn.initialized then
		collect(s)
	end
end

vorn.add_var = function(...)
	if ... == vorn then
		return add_var(select(2, ...))
	end
	return add_var(...)
end

-- A member is state when it is declared; otherwise when its key is a text
-- beginning with "_" and its value no function or native value.
vorn.isForSave = function(k, v, s)
	if s == _G then
		if global_save[k] then
			return true
		end
	elseif type(s) == "table" then
		local save = rawget(s, "variables_save")
		if type(save) == "table" and save[k] then
			return true
		end
	end
	if type(k) ~= "string" then
		return false
	end
	local t = type(v)
	return t ~= "function" and t ~= "userdata" and byte(k, 1) == UNDERSCORE
end

-- A fresh world begins with no declared globals: they come again from the
-- game files.
local function forget_globals()
	for _, n in ipairs(global_names) do
		rawset(_G, n, nil)
	end
	global_names, global_save = {}, {}
	held[_G] = nil
	if not vorn.api_atleast(2, 5, 0) then
		rawset(_G, "variables", {})
		rawset(_G, "variables_save", {})
	end
end

local function vars_ini()
	collect(_G)
	for _, s in ipairs { rawget(_G, "pl"), rawget(_G, "game") } do
		if type(s) == "table" then
			take_positional(s)
			collect(s)
		end
	end
	-- what add_var held for any other table
	for s in pairs(held) do
		collect(s)
	end
end

-- The names of the declared globals, in the order they were declared (the
-- debugger lists them).
function vorn.declared_globals()
	local out = {}
	for i, n in ipairs(global_names) do
		out[i] = n
	end
	return out
end

vorn.objects.vars = function()
	return vorn.obj { nam = "vars", system_type = true, ini = vars_ini }
end

vorn.module_init(forget_globals)
vorn.module_done(forget_globals)
