-- The object `prefs`: settings of a vorn2 game that outlive every saved
-- game. They live in the file "prefs" of the save folder, a script of
-- assignments (prefs["sound"] = false), read whenever the game is
-- initialised (also after a load) and written whenever the game is saved or
-- asks for it.
--
--   prefs:load()    reads the file, when it is there and a text that compiles
--   prefs:save()    writes the file (false when it cannot be written); when the
--                   game is saved, this writes the file and nothing goes into
--                   the saved game
--   prefs:store()   the same, at any time
--   prefs:purge()   forgets every setting and deletes the file
--
-- The file is written whole or not at all, and one that fails halfway
-- through when it is read leaves the settings as they were.
local vorn = vorn
local type, pairs, pcall, error, tostring, rawget = type, pairs, pcall, error, tostring, rawget
local byte, sub = string.byte, string.sub

local compile = rawget(_G, "narvel_compile") or vorn.eval

local prefs = { nam = "preferences", object_type = true, system_type = true }

local function file_name()
	local dir = narvel_savepath and narvel_savepath() or "."
	if type(dir) ~= "string" or dir == "" then
		dir = "."
	end
	dir = dir:gsub("/+$", "")
	if dir == "" then
		dir = "."
	end
	return dir .. "/prefs"
end

local function read(name)
	local ok, f = pcall(vorn.io.open, name, "rb")
	if not ok or not f then
		return nil
	end
	local text = f:read("*a")
	f:close()
	return text
end

-- Source text only: a precompiled chunk could crash the interpreter.
local function compiled(text)
	if type(text) ~= "string" then
		return nil
	end
	if sub(text, 1, 3) == "\239\187\191" then
		text = sub(text, 4)
	end
	if byte(text, 1) == 27 then
		return nil
	end
	return compile(text, "=prefs")
end

local function settings()
	local copy = {}
	for k, v in pairs(prefs) do
		copy[k] = v
	end
	return copy
end

local function put_back(copy)
	for k in pairs(settings()) do
		if copy[k] == nil then
			prefs[k] = nil
		end
	end
	for k, v in pairs(copy) do
		prefs[k] = v
	end
end

local function load()
	local chunk = compiled(read(file_name()))
	if not chunk then
		return false
	end
	local before = settings()
	local ok = pcall(chunk)
	if not ok then
		put_back(before)
		return false
	end
	return true
end

local function write()
	return vorn.write_whole_file(file_name(), function(out)
		vorn.with_own_marks(vorn.savemembers, out, prefs, "prefs", true)
	end)
end

-- A failure here (a folder that cannot be written) must not stop the game
-- from being saved: the preferences stay in the older file.
local function save()
	local ok, done = pcall(write)
	return ok and done or false
end

prefs.load = function()
	return load()
end

prefs.ini = function()
	load()
end

-- Every save of the game writes the file too, but not the host's own saves
-- in memory (steps back, reloads): those are no save of the player's.
prefs.save = function()
	if vorn.__memory_save then
		return true
	end
	return save()
end

prefs.store = function()
	local done = save()
	vorn.clearvar(prefs)
	return done
end

prefs.purge = function()
	for k, v in pairs(settings()) do
		if type(v) ~= "function" and k ~= "nam" and k ~= "system_type" then
			prefs[k] = nil
		end
	end
	return vorn.os.remove(file_name())
end

_G.prefs = prefs

return prefs
