-- The table `sound`, through which a vorn2 game loads, frees, plays and
-- steers sounds with the host's functions. Its members are called with a
-- dot (sound.play(h)); a call with a colon works too. Playing and stopping
-- go through the pending sound text (add_sound, stop_sound), which the host
-- reads after the command. Every init frees the sounds loaded so far.
local vorn = vorn
local type, select, rawget = type, select, rawget

for _, name in ipairs {
	"sound_load", "sound_free", "sounds_free", "sound_channel", "sound_volume",
	"sound_panning", "sound_load_mem", "music_callback",
} do
	vorn[name] = rawget(_G, "narvel_" .. name)
end

local sound = { nam = "sound", object_type = true, system_type = true }

-- Drops a leading `sound`, so that sound.f(x) and sound:f(x) agree.
local function plain(f)
	return function(...)
		if select("#", ...) > 0 and (...) == sound then
			return f(select(2, ...))
		end
		return f(...)
	end
end

local function host(name)
	return function(...)
		local f = vorn[name]
		if type(f) == "function" then
			return f(...)
		end
	end
end

sound.load = plain(function(a, b, c, ...)
	if type(c) == "table" then
		return host("sound_load_mem")(a, b, c, ...)
	end
	if type(a) ~= "string" then
		return nil
	end
	return host("sound_load")(a)
end)
sound.free = plain(host("sound_free"))
sound.play = plain(function(...) return vorn.add_sound(...) end)
sound.stop = plain(function(...) return vorn.stop_sound(...) end)
sound.playing = plain(function(channel)
	if type(channel) == "number" then
		return host("sound_channel")(channel)
	end
	return vorn.is_sound()
end)
sound.pan = plain(host("sound_panning"))
sound.vol = plain(host("sound_volume"))
sound.music_callback = plain(host("music_callback"))

_G.sound = sound

vorn.module_init(function()
	if type(vorn.sounds_free) == "function" then
		vorn.sounds_free()
	end
end)

return sound
