-- Keyboard events: `@input`.key turns raw key events into "@key" commands,
-- and the command hook hands them to `onkey` of the room, then of the world.
-- Members: state(key), event(pressed, key), filter(pressed, key); the plain
-- field keys_state (key name -> held down), which is never saved.
local std = vorn

local input_common = require 'input_common'

-- Left and right keys of a pair share one state.
local function recorded_name(key)
	for _, mod in ipairs { 'alt', 'ctrl', 'shift' } do
		if key:find(mod, 1, true) then return mod end
	end
	return key
end

local keys
keys = std.obj {
	nam = '@keys',
	{ keys_state = {} },
	state = function(s, key)
		if s ~= keys then key = s end
		return keys.keys_state[key] or false
	end,
	event = function(s, press, key)
		if s ~= keys then press, key = s, press end
		if type(key) ~= 'string' then return end
		keys.keys_state[recorded_name(key)] = press and true or false
	end,
	filter = function(_, _, _)
		return false
	end,
}

input_common.on_input('key', function(press, key)
	keys:event(press, key)
	if not keys:filter(press, key) then return end
	return input_common.command('@key', press, key)
end)

input_common.on_command_to_scene('@key', 2, 'onkey')

_G.keys = keys
return keys
