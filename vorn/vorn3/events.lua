-- User events raised by the host: `@input`.event turns them into
-- "@user_event" commands, and the command hook hands the first value to
-- `onevent` of `narvel`. There is no filter.
local std = vorn

local input_common = require 'input_common'

input_common.on_input('event', function(...)
	return input_common.command('@user_event', ...)
end)

input_common.on_command('@user_event', 1, function(value)
	local narvel = std.ref '@narvel'
	if not narvel then return end
	return std.call(narvel, 'onevent', value)
end)
