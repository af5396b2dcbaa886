-- Music and sound requests of every kind, for the batch player's tests.
room {
	nam = 'main',
	disp = 'Jukebox',
	dsc = 'A {play|jukebox} and a {quiet|switch}.',
	obj = {
		obj { nam = 'play', act = function()
			narvel:set_music('tune.ogg')
			return 'The tune begins.'
		end },
		obj { nam = 'quiet', act = function()
			narvel:stop_music()
			return 'The tune ends.'
		end },
	},
}

-- Typed commands for the sounds.
std.mod_cmd(function(cmd)
	local verb = cmd[1]
	if verb == 'ding' then
		narvel:add_sound('ding.ogg')
		return 'Ding.'
	elseif verb == 'hush' then
		narvel:stop_sound()
		return 'Hush.'
	elseif verb == 'hush2' then
		narvel:stop_sound(2, 500)
		return 'Hush on two.'
	elseif verb == 'dinghush' then
		narvel:add_sound('ding.ogg')
		narvel:stop_sound()
		return 'Ding, hush.'
	elseif verb == 'boom' then
		error('the jukebox breaks')
	elseif verb == 'wait' then
		return 'Time passes.'
	end
end)
