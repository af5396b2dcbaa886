-- Snapshots: copies of the game's state kept in memory (and, through the
-- field data, in saved games), so a game can return to an earlier moment.
-- Members: make(name), write(name), exists(name), remove(name), restore(name);
-- data: snapshot name -> the text of a saved game.
local std = vorn
local memory_output = require 'memory_output'

local DEFAULT = 'default'
-- Only for the message: the host's loader behind compile_save_text refuses
-- bytecode itself, whatever game code has made of the string library.
local byte = string.byte
-- the host's step limit grants the way back once
local watchdog_recover = rawget(_G, 'narvel_watchdog_recover')

local snapshots
local requested -- name asked for by make, taken at the start of the next command
local writing = false -- while set, @snapshots keeps itself out of the save

local function name_of(s, name)
	if s ~= snapshots then name = s end
	if name == nil then return DEFAULT end
	return name
end

-- The game as the text of a saved game, without the snapshots.
local function saved_text()
	local out = memory_output()
	writing = true
	local ok, e = std.pcall(std.save, std, out)
	writing = false
	if not ok then error(e, 0) end
	return out.text()
end

-- The whole text is made before it replaces the older snapshot, so a save
-- that fails halfway leaves the older one intact.
local function write(s, name)
	name = name_of(s, name)
	snapshots.data[name] = saved_text()
	return true
end

local function run_snapshot(chunk)
	local nostrict = std.nostrict
	std.nostrict = true
	local ok, run_err = std.pcall(chunk)
	std.nostrict = nostrict
	if not ok then error(run_err, 0) end
end

-- Rebuilds the world from a compiled snapshot. The reset drops the game's
-- state; the snapshots themselves must survive it.
local function apply(chunk, kept, reset_file)
	if reset_file then std.reset(reset_file) else std:reset() end
	std.ref('game'):__ini()
	run_snapshot(chunk)
	snapshots.data = kept
	local game = std.ref 'game'
	game:__ini(true)
	game:__start(true)
end

local function restore(s, name)
	name = name_of(s, name)
	local text = snapshots.data[name]
	if type(text) ~= 'string' then return false end
	-- Compiled before the reset, so that a broken text leaves the game running;
	-- bytecode is refused, as in save files, since it can crash the VM.
	if byte(text, 1) == 27 then error('snapshot "' .. tostring(name) .. '" is not a text', 0) end
	local chunk, e = std.compile_save_text(text, '=snapshot')
	if not chunk then error(e, 0) end
	local kept = snapshots.data
	-- A snapshot can still fail halfway (one kept in a save of an older
	-- version names an object that is gone); by then the reset has destroyed
	-- the running game, so it is rebuilt from this copy.
	local got, backup = std.pcall(saved_text)
	backup = got and std.compile_save_text(backup, '=(running game)')
	local ok, run_err = std.pcall(apply, chunk, kept)
	if not ok then
		-- the half-built world may not count as started, so the reset is forced
		if backup then
			if watchdog_recover then watchdog_recover() end
			std.pcall(apply, backup, kept, 'main3.lua')
		end
		snapshots.data = kept
		error(run_err, 0)
	end
	return std.nop()
end

snapshots = std.obj {
	nam = '@snapshots',
	data = {},
	make = function(s, name)
		requested = name_of(s, name)
	end,
	write = write,
	exists = function(s, name)
		return snapshots.data[name_of(s, name)]
	end,
	remove = function(s, name)
		snapshots.data[name_of(s, name)] = nil
	end,
	restore = restore,
	save = function(s, ...)
		if writing then return end
		return std.obj.save(s, ...)
	end,
}

std.mod_cmd(function()
	if requested == nil then return end
	local name = requested
	requested = nil
	write(snapshots, name)
end, -100)

-- @snapshots outlives the game like every system object; the snapshots of
-- a game that ends must not reach the next one (a load brings its own back).
std.mod_done(function()
	requested = nil
	snapshots.data = {}
end)

_G.snapshots = snapshots
return snapshots
