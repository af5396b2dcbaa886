-- Sound and music requests that the host reads after each command, and the
-- sound objects of `@snd`. The game never plays anything itself.
--
-- Members of `@narvel` made here: get_music, get_music_fading, finish_music,
-- get_sound, set_music, set_music_fading, stop_music, set_sound, add_sound,
-- stop_sound, and the host's sound_load, sound_load_mem, sound_free,
-- sounds_free, sound_channel, sound_volume, sound_panning, music_callback,
-- is_sound. Request variables: __music, __music_loop, __music_fadeout,
-- __music_fadein, __sound, __sound_channel, __sound_loop.
-- `@snd`: set, play, stop, music, music_fading, stop_music, new, free,
-- music_playing, playing, pan, vol, music_callback.
local std = vorn

local handle_object = require 'host_handles'

local narvel = std.ref '@narvel'

-- Drops a leading receiver so that both call forms agree.
local function args(receiver, ...)
	if select('#', ...) > 0 and (...) == receiver then
		return select(2, ...)
	end
	return ...
end

for _, name in ipairs {
	'sound_load', 'sound_load_mem', 'sound_free', 'sounds_free', 'sound_channel',
	'sound_volume', 'sound_panning', 'music_callback',
} do
	narvel[name] = rawget(_G, 'narvel_' .. name)
end
narvel.is_sound = rawget(_G, 'narvel_is_sound')

------------------------------------------------------------------------
-- Requests

local function get_music()
	return narvel.__music, narvel.__music_loop
end

local function get_music_fading()
	return narvel.__music_fadeout, narvel.__music_fadein
end

local function finish_music()
	local loop = narvel.__music_loop
	if loop == nil or loop == 0 then return false end
	narvel.__music_loop = -1
	return true
end

local function get_sound()
	return narvel.__sound, narvel.__sound_channel, narvel.__sound_loop
end

local function set_music(...)
	local music, loop = args(narvel, ...)
	narvel.__music = music
	narvel.__music_loop = loop or 0
end

local function fade_time(t)
	if t == nil or t == 0 then return -1 end
	return t
end

local function set_music_fading(...)
	local out, fin = args(narvel, ...)
	if fin == nil then fin = out end
	narvel.__music_fadeout = fade_time(out)
	narvel.__music_fadein = fade_time(fin)
end

local function stop_music()
	narvel.__music = nil
	narvel.__music_loop = -1
end

local function set_sound(...)
	local sound, channel, loop = args(narvel, ...)
	narvel.__sound = sound
	narvel.__sound_channel = channel or -1
	narvel.__sound_loop = loop or 1
end

local function add_sound(...)
	local sound, channel, loop = args(narvel, ...)
	if type(sound) ~= 'string' then
		std.err('Wrong parameter to narvel.add_sound()', 2)
		return
	end
	if narvel.__sound == nil then
		return set_sound(sound, channel, loop)
	end
	if type(channel) == 'number' then sound = sound .. '@' .. std.tostr(channel) end
	if type(loop) == 'number' then sound = sound .. ',' .. std.tostr(loop) end
	narvel.__sound = narvel.__sound .. ';' .. sound
end

local function stop_sound(...)
	local channel, fadeout = args(narvel, ...)
	if (channel ~= nil and type(channel) ~= 'number')
		or (fadeout ~= nil and type(fadeout) ~= 'number') then
		std.err('Wrong parameter to narvel.stop_sound', 2)
		return
	end
	local cmd = '@' .. (channel and std.tostr(channel) or '-1')
	if fadeout then cmd = cmd .. ',' .. std.tostr(fadeout) end
	return add_sound(cmd)
end

narvel.get_music = get_music
narvel.get_music_fading = get_music_fading
narvel.finish_music = finish_music
narvel.get_sound = get_sound
narvel.set_music = set_music
narvel.set_music_fading = set_music_fading
narvel.stop_music = stop_music
narvel.set_sound = set_sound
narvel.add_sound = add_sound
narvel.stop_sound = stop_sound

------------------------------------------------------------------------
-- Sound objects: the host's handle; freed by the host when collected.

-- Made during a step, kept until the next one so the host can play them.
local held = {}

local sound_methods = {}
sound_methods.__index = sound_methods
sound_methods.__tostring = function(s) return s.handle end

function sound_methods.play(s, channel, loop)
	if s.handle then add_sound(s.handle, channel, loop) end
end

-- Nothing of a sound goes into a saved game.
function sound_methods.__save() end

local function sound_object(handle)
	if not handle then return end
	local s = handle_object(sound_methods, handle, narvel_sound_free)
	held[#held + 1] = s
	return s
end

local function new_sound(a, b, c, ...)
	if type(c) == 'table' then
		return sound_object(narvel_sound_load_mem(a, b, c, ...))
	end
	return sound_object(narvel_sound_load(a, b, c, ...))
end

------------------------------------------------------------------------
-- `@snd`

local snd
snd = std.obj {
	nam = '@snd',
	set = function(...) return set_sound(args(snd, ...)) end,
	play = function(...) return add_sound(args(snd, ...)) end,
	stop = function(...) return stop_sound(args(snd, ...)) end,
	music = function(...)
		if select('#', args(snd, ...)) == 0 then return get_music() end
		return set_music(args(snd, ...))
	end,
	music_fading = function(...)
		if select('#', args(snd, ...)) == 0 then return get_music_fading() end
		return set_music_fading(args(snd, ...))
	end,
	stop_music = function() return stop_music() end,
	new = function(...) return new_sound(args(snd, ...)) end,
	free = function(...) return narvel_sound_free(args(snd, ...)) end,
	music_playing = function()
		return narvel.__music ~= nil and narvel.__music_loop ~= -1
	end,
	playing = function(...)
		local channel = args(snd, ...)
		if type(channel) == 'number' then return narvel_sound_channel(channel) end
		if narvel_is_sound then return narvel_is_sound() end
		return false
	end,
	pan = function(...) return narvel_sound_panning(args(snd, ...)) end,
	vol = function(...) return narvel_sound_volume(args(snd, ...)) end,
	music_callback = function(...) return narvel_music_callback(args(snd, ...)) end,
}

------------------------------------------------------------------------
-- Hooks

std.mod_cmd(function()
	local game = std.game
	if game and game:time() > 0 then
		if held[1] ~= nil then held = {} end
		narvel.__sound = nil
	end
end)

-- Set by the done hook until the world starts again.
local unloaded = false

std.mod_done(function()
	if narvel_music_callback then narvel_music_callback() end
	stop_music()
	add_sound '@-1'
	unloaded = true
end)

-- A load runs the save over the done hook's stop, and a save holds the
-- pending sound once one was ever asked for: the stop goes back in front,
-- or the sounds of the world that was left would play on.
std.mod_start(function(load)
	local was_unloaded = unloaded
	unloaded = false
	if not (load and was_unloaded) then return end
	local pending = narvel.__sound
	if pending == nil then
		set_sound '@-1'
	elseif type(pending) == 'string' and pending ~= '@-1' and pending:sub(1, 4) ~= '@-1;' then
		narvel.__sound = '@-1;' .. pending
	end
end)
