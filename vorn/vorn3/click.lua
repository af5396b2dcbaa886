-- Mouse clicks: `@input`.click turns raw clicks into "@click" commands, and
-- the command hook hands them to `onclick` of the room, then of the world.
-- Members: filter(pressed, button, x, y, px, py).
local std = vorn

local input_common = require 'input_common'

local click = std.obj {
	nam = '@click',
	-- Only presses inside the scene picture, unless the game says otherwise.
	filter = function(_, press, _, _, _, px, py)
		return press == true and px ~= nil and py ~= nil
	end,
}

input_common.on_input('click', function(press, button, x, y, px, py)
	if not click:filter(press, button, x, y, px, py) then return end
	return input_common.command('@click', press, button, x, y, px, py)
end)

input_common.on_command_to_scene('@click', 6, 'onclick')

_G.click = click
return click
