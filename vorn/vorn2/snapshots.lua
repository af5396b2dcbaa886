-- Snapshots: copies of a vorn2 game's whole state kept in memory, so that a
-- game can take the player back to an earlier moment. They live in
-- `game._snapshots` (number -> the text of a saved game), so they travel
-- with saved games.
--
--   make_snapshot(n)      takes snapshot n (0 by default) once the command ends
--   vorn.make_snapshot(n) takes it at once
--   isSnapshot(n)         whether snapshot n is there
--   restore_snapshot(n)   back to snapshot n; answers the screen it shows
--   delete_snapshot(n)    forgets it
--
-- A restore shows the screen the snapshot holds as it stands, and one that
-- fails leaves the game as it was.
local vorn = vorn
local type, tonumber, tostring, pcall, error, rawget, select = type, tonumber, tostring, pcall, error, rawget, select
local byte = string.byte

local compile = rawget(_G, "narvel_compile") or vorn.eval

local pending -- the number make_snapshot asked for, taken when the command ends

local function number_of(n)
	return tonumber(n) or 0
end

local function snapshots()
	local s = game._snapshots
	if type(s) ~= "table" then
		s = {}
		game._snapshots = s
	end
	return s
end

-- The game as the text of a saved game, without its snapshots: a snapshot
-- never holds others.
local function saved_text()
	local kept = game._snapshots
	game._snapshots = nil
	local out = vorn.save_collector()
	local ok, e = pcall(vorn.do_savegame, game, out)
	game._snapshots = kept
	if not ok then
		error(e, 0)
	end
	return out.text()
end

local function make_now(n)
	n = number_of(n)
	local text = saved_text()
	snapshots()[n] = text
	return true
end

local function compiled(text, name)
	if type(text) ~= "string" or byte(text, 1) == 27 then
		return nil, "snapshot " .. name .. " is not a text"
	end
	return compile(text .. " ", "=" .. name)
end

-- The world from the main file again, then a saved game's lines over it.
local function rebuild(chunk)
	if vorn.api_atleast(1, 7, 1) then
		vorn.gamereset("main.lua", true)
	else
		vorn.gamefile("main.lua", true)
	end
	local _, failed = chunk()
	return not failed
end

-- The game as it was before a restore that failed halfway.
local function go_back(copy, kept, was_started)
	if copy then
		pcall(function()
			rebuild(copy)
			vorn.game_init(true)
			if was_started and not vorn.started then
				game:start()
			end
		end)
	end
	game._snapshots = kept
end

local function restore(n)
	n = number_of(n)
	local kept = snapshots()
	local text = kept[n]
	if text == nil then
		return nil, true
	end
	-- compiled before the reset, so that a broken one leaves the game running
	local chunk = compiled(text, "snapshot " .. tostring(n))
	if not chunk then
		return nil
	end
	local was_started = vorn.started
	local copy
	do
		local ok, backup = pcall(saved_text)
		copy = ok and compiled(backup, "(running game)") or nil
	end
	local ok, done = pcall(rebuild, chunk)
	if not ok then
		go_back(copy, kept, was_started)
		error(done, 0)
	end
	game._snapshots = kept
	if not done then
		go_back(copy, kept, was_started)
		return nil, false
	end
	vorn.game_init(true)
	local screen
	if vorn.api_atleast(1, 7, 1) then
		screen = game:start()
		PLAYER_MOVED = true
	else
		if not game.showlast then
			vorn.last_disp(false)
		end
		screen = vorn.last_disp() or ""
	end
	RAW_TEXT = true
	-- The screen is a whole screen already: the command answers it as it
	-- stands, not formatted a second time as the text of an action.
	vorn.nop_screen = screen
	if vorn.cctx() then
		vorn.pr(screen)
	end
	return screen
end

local both = vorn.both

vorn.make_snapshot = both(make_now)
vorn.restore_snapshot = both(restore)
vorn.delete_snapshot = both(function(n)
	snapshots()[number_of(n)] = nil
end)

function make_snapshot(n)
	if type(n) ~= "number" then
		n = 0
	end
	pending = n
end

function isSnapshot(n)
	return snapshots()[number_of(n)] ~= nil
end

restore_snapshot = vorn.restore_snapshot
delete_snapshot = vorn.delete_snapshot

-- A command that fails takes no snapshot, now or with the next one.
local cmd = iface.cmd
iface.cmd = function(...)
	local ok, a, b = pcall(cmd, ...)
	if not ok then
		pending = nil
		error(a, 0)
	end
	if pending ~= nil then
		local n = pending
		pending = nil
		make_now(n)
	end
	return a, b
end

-- The snapshots belong to the world that ends: a saved game that is loaded
-- brings its own, a restore puts back those it kept.
vorn.module_done(function()
	pending = nil
	if type(game) == "table" then
		game._snapshots = nil
	end
end)

return {
	make = make_now,
	restore = restore,
}
