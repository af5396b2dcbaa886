-- What the input modules (keys, click, finger, events) share: their method
-- of `@input`, the command text it answers, and the command hook that hands
-- the command to the game. Each module keeps its own filter and record.
local std = vorn

local input_common = {}

-- Installs `method` of `@input`. The host may call it as a method or as a
-- plain function; `handle` gets the event's values either way.
function input_common.on_input(method, handle)
	local input = std.ref '@input' or std.obj { nam = '@input' }
	input[method] = function(...)
		if (...) == input then return handle(select(2, ...)) end
		return handle(...)
	end
end

-- Values up to the first missing one, each in its dump form.
function input_common.command(word, ...)
	local out = word
	for i = 1, select('#', ...) do
		local v = select(i, ...)
		if v == nil then break end
		out = out .. (i == 1 and ' ' or ', ') .. std.dump(v)
	end
	return out
end

-- A command hook for `word`: `react` gets the first `count` values of the
-- command. When it gives neither a result nor a status, the command ends
-- with no reaction and no step.
function input_common.on_command(word, count, react)
	std.mod_cmd(function(cmd)
		if cmd[1] ~= word then return end
		local text, verdict = react(std.unpack(cmd, 2, count + 1))
		if text == nil and not verdict then return nil, false end
		return text, verdict
	end)
end

-- The same, handing the values to `handler` of the room, then of the world
-- when the room's gave nothing.
function input_common.on_command_to_scene(word, count, handler)
	input_common.on_command(word, count, function(...)
		local text, verdict = std.call(std.here(), handler, ...)
		if text == nil and not verdict then
			return std.call(std.ref 'game', handler, ...)
		end
		return text, verdict
	end)
end

return input_common
