-- Sound and music requests of a vorn2 game, which the host reads after each
-- command and plays. The requests are members of `game` whose names begin
-- with "_", so they travel with saved games and a loaded game resumes its
-- music: _music, _music_loop (0 for ever, N times, -1 stopped or finished),
-- _music_fadeout, _music_fadein, _sound (the pending sound text: commands
-- separated by ";", each "SOUND[@CHANNEL][,LOOPS]", or "@CHANNEL[,FADE]" to
-- stop, "@-1" every channel), _sound_channel, _sound_loop.
--
-- Members of `vorn` (so of `narvel`) for the host: get_music,
-- get_music_fading, get_sound, finish_music, get_music_loop, get_sound_chan,
-- get_sound_loop, is_music, is_sound. For games, also globals: set_music,
-- set_music_fading, get_music, get_music_fading, get_music_loop, stop_music,
-- save_music, restore_music, is_music, set_sound, add_sound, stop_sound,
-- get_sound, get_sound_chan, get_sound_loop.
local vorn = vorn
local type, tostring, tonumber, rawget = type, tostring, tonumber, rawget
local floor = math.floor

local both = vorn.both

local function number_text(n)
	if n == floor(n) and n > -1e15 and n < 1e15 then
		return string.format("%d", n)
	end
	return tostring(n)
end

if rawget(_G, "narvel_sound") == nil then
	function narvel_sound()
		return false
	end
end

------------------------------------------------------------------------
-- Music

local function set_music(music, loop)
	game._music = music
	game._music_loop = tonumber(loop) or 0
end

local function get_music()
	return game._music, game._music_loop
end

local function get_music_loop()
	return game._music_loop
end

local function fade_time(t)
	if t == 0 then
		return -1
	end
	return t
end

local function set_music_fading(fadeout, fadein)
	if fadein == nil then
		fadein = fadeout
	end
	game._music_fadeout = fade_time(fadeout)
	game._music_fadein = fade_time(fadein)
end

local function get_music_fading()
	return game._music_fadeout, game._music_fadein
end

local function stop_music()
	game._music = nil
	game._music_loop = -1
end

local function is_music()
	return game._music ~= nil and game._music_loop ~= -1
end

-- The object defaults to the one whose handler runs.
local function save_music(o)
	o = o or rawget(_G, "self")
	o.__old_music__ = game._music
	o.__old_loop__ = game._music_loop
end

local function restore_music(o)
	o = o or rawget(_G, "self")
	set_music(o.__old_music__, o.__old_loop__)
end

-- Called by the host when the music ended: music that plays for ever goes
-- on; any other is marked finished. No music at all finishes nothing.
local function finish_music()
	local loop = get_music_loop()
	if loop == nil or loop == 0 then
		return false
	end
	set_music(game._music, -1)
	return true
end

------------------------------------------------------------------------
-- Sounds

local function set_sound(sound, channel, loop)
	game._sound = sound
	game._sound_channel = tonumber(channel) or -1
	game._sound_loop = tonumber(loop) or 1
end

-- A sound added to one already pending carries its own channel and loops.
local function add_sound(sound, channel, loop)
	if type(sound) ~= "string" then
		return
	end
	if game._sound == nil then
		return set_sound(sound, channel, loop)
	end
	if type(channel) == "number" then
		sound = sound .. "@" .. number_text(channel)
	end
	if type(loop) == "number" then
		sound = sound .. "," .. number_text(loop)
	end
	game._sound = game._sound .. ";" .. sound
end

-- Without a channel every channel stops and what was pending is dropped.
local function stop_sound(channel, fadeout)
	local fade = type(fadeout) == "number" and ("," .. number_text(fadeout)) or ""
	if type(channel) ~= "number" then
		return set_sound("@-1" .. fade)
	end
	return add_sound("@" .. number_text(channel) .. fade)
end

local function get_sound()
	return game._sound, game._sound_channel, game._sound_loop
end

local function get_sound_chan()
	return game._sound_channel
end

local function get_sound_loop()
	return game._sound_loop
end

local function clear_sound()
	game._sound = nil
	game._sound_channel = -1
	game._sound_loop = 1
end

------------------------------------------------------------------------
-- In place

local functions = {
	set_music = set_music, set_music_fading = set_music_fading, get_music = get_music,
	get_music_fading = get_music_fading, get_music_loop = get_music_loop,
	stop_music = stop_music, save_music = save_music, restore_music = restore_music,
	is_music = is_music, set_sound = set_sound, add_sound = add_sound,
	stop_sound = stop_sound, get_sound = get_sound, get_sound_chan = get_sound_chan,
	get_sound_loop = get_sound_loop,
}
for name, f in pairs(functions) do
	vorn[name] = both(f)
	_G[name] = vorn[name]
end
vorn.finish_music = both(finish_music)
vorn.is_sound = both(function(...) return narvel_sound(...) end)

-- The host's sound functions under their old global names, for games of
-- the levels that used them.
local OLD_NAMES = {
	is_sound = "narvel_sound", sound_load = "narvel_sound_load", sound_free = "narvel_sound_free",
	sounds_free = "narvel_sounds_free", sound_channel = "narvel_sound_channel",
	sound_volume = "narvel_sound_volume", sound_panning = "narvel_sound_panning",
}

vorn.module_start(function(load)
	if load or vorn.api_atleast(1, 7, 1) then
		return
	end
	for name, host in pairs(OLD_NAMES) do
		_G[name] = rawget(_G, host)
	end
end)

-- A sound asked for during a command is offered to the host once, after
-- it. Before the first step nothing is cleared, so a sound the game asks
-- for while it starts is heard with the first screen.
vorn.module_cmd(function()
	if type(game) == "table" and (tonumber(game._time) or 0) > 0 then
		clear_sound()
	end
end)

-- Set by the done hook until a saved game has been run over the new world
-- (the reset that a load does starts the world once before that).
local unloaded = false

vorn.module_done(function()
	stop_music()
	set_sound("@-1")
	unloaded = true
end)

-- A load runs the saved game over the done hook's stop; when the save held
-- a pending sound of its own, the stop goes back in front, or the sounds of
-- the world that was left would play on.
vorn.module_start(function(load)
	if not load then
		return
	end
	local was_unloaded = unloaded
	unloaded = false
	if not was_unloaded then
		return
	end
	local pending = game._sound
	if pending == nil then
		set_sound("@-1")
	elseif type(pending) == "string" and pending ~= "@-1" and pending:sub(1, 4) ~= "@-1;"
		and pending:sub(1, 4) ~= "@-1," then
		game._sound = "@-1;" .. pending
	end
end)
