-- Mouse clicks: `@input`.click turns raw clicks into "@click" commands, and
-- the command hook hands them to `onclick` of the room, then of the world.
-- Members: filter(pressed, button, x, y, px, py).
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

local click = std.obj {
	nam = '@click',
	-- Only presses inside the scene picture, unless the game says otherwise.
	filter = function(_, press, _, _, _, px, py)
		return press == true and px ~= nil and py ~= nil
	end,
}

input.click = function(...)
	local press, button, x, y, px, py = ...
	if press == input then press, button, x, y, px, py = select(2, ...) end
	if not click:filter(press, button, x, y, px, py) then return end
	return command('@click', press, button, x, y, px, py)
end

-- The room's handler first; the world's only when the room's gave nothing.
local function dispatch(handler, ...)
	local text, verdict = std.call(std.here(), handler, ...)
	if text == nil and not verdict then
		text, verdict = std.call(std.ref 'game', handler, ...)
	end
	if text == nil and not verdict then return nil, false end
	return text, verdict
end

std.mod_cmd(function(cmd)
	if cmd[1] ~= '@click' then return end
	return dispatch('onclick', cmd[2], cmd[3], cmd[4], cmd[5], cmd[6], cmd[7])
end)

_G.click = click
return click
