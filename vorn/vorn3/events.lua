-- User events raised by the host: `@input`.event turns them into
-- "@user_event" commands, and the command hook hands the first value to
-- `onevent` of `narvel`. There is no filter.
local std = vorn

local input = std.ref '@input' or std.obj { nam = '@input' }

-- Values up to the first missing one, each in its dump form.
local function command(word, ...)
	local out = word
	for i = 1, select('#', ...) do
		local v = select(i, ...)
		if v == nil then break end
		out = out .. (i == 1 and ' ' or ', ') .. std.dump(v)
	end
	return out
end

input.event = function(...)
	if ... == input then return command('@user_event', select(2, ...)) end
	return command('@user_event', ...)
end

std.mod_cmd(function(cmd)
	if cmd[1] ~= '@user_event' then return end
	local narvel = std.ref '@narvel'
	if not narvel then return nil, false end
	local text, verdict = std.call(narvel, 'onevent', cmd[2])
	if text == nil and not verdict then return nil, false end
	return text, verdict
end)
