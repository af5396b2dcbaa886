-- Preferences: the variables of `prefs` (`@prefs`) live in the file "prefs"
-- of the save folder, so they outlive the game. Members: load, save, store,
-- purge. The file is written whenever the game is saved and when it ends,
-- and read whenever it starts.
local std = vorn
local memory_output = require 'memory_output'

local PREFIX = 'std "@prefs"'

local prefs
local loaded = false -- the file was read at the last start

local function file_name()
	local dir = std.savepath()
	if type(dir) ~= 'string' or dir == '' then dir = '.' end
	if dir:sub(-1) == '/' then return dir .. 'prefs' end
	return dir .. '/prefs'
end

-- The object's lines, made in memory so that nothing touches the disk when
-- a value cannot be written.
local function contents()
	local out = memory_output()
	std.obj.save(prefs, out, PREFIX)
	return out.text()
end

-- A fresh temporary file and one rename: a failure at any point leaves the
-- older preferences intact, and a save named "prefs.tmp" is never touched.
local function save()
	return std.replace_file(file_name(), contents())
end

-- A copy of a table and of the plain tables it holds (objects are kept as
-- they are), for putting the preferences back.
local function copy_of(v, seen)
	if type(v) ~= 'table' or std.is_obj(v) then return v end
	seen = seen or {}
	if seen[v] then return seen[v] end
	local c = {}
	seen[v] = c
	for k, x in pairs(v) do c[copy_of(k, seen)] = copy_of(x, seen) end
	return setmetatable(c, getmetatable(v))
end

-- What the preferences hold: every field of their own (declared values and
-- variables among them), the plain tables copied, since assignments change
-- them in place.
local function state_of(o)
	local fields, seen = {}, {}
	for k, v in pairs(o) do fields[k] = copy_of(v, seen) end
	return fields
end

local function put_back(o, fields)
	for k in pairs(o) do
		if fields[k] == nil then rawset(o, k, nil) end
	end
	for k, v in pairs(fields) do rawset(o, k, v) end
end

-- A file that fails part-way leaves the preferences as they were before it.
local function load()
	local chunk, e = std.loadfile(file_name())
	if not chunk then return false, e end
	local fields = state_of(prefs)
	local nostrict = std.nostrict
	std.nostrict = true
	local ok, run_err = std.pcall(chunk)
	std.nostrict = nostrict
	if not ok then
		put_back(prefs, fields)
		return false, run_err
	end
	return true
end

prefs = std.obj {
	nam = '@prefs',
	load = function() return load() end,
	-- Every save of the game writes the file too, but not the host's own
	-- saves in memory (steps back, reloads): those are no save of the player's.
	save = function()
		if std.__memory_save then return true end
		return save()
	end,
	store = function() return save() end,
	purge = function() return std.os.remove(file_name()) end,
}

std.mod_start(function()
	loaded = load()
end)

-- A failure here must not stop the game from being unloaded: it is reported
-- and the older file stays as it was.
std.mod_done(function()
	if loaded then
		local ok, done, e = std.pcall(save)
		if not ok then e = done end
		if not (ok and done) then std.dprint('prefs: ' .. tostring(e)) end
	end
	loaded = false
end)

_G.prefs = prefs
return prefs
