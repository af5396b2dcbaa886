-- Keyboard events: `@input`.key turns raw key events into "@key" commands,
-- and the command hook hands them to `onkey` of the room, then of the world.
-- Members: state(key), event(pressed, key), filter(pressed, key); the plain
-- field keys_state (key name -> held down), which is never saved.
local std = vorn

local function input_object()
	return std.ref '@input' or std.obj { nam = '@input' }
end

local input = input_object()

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

input.key = function(...)
	local press, key = ...
	if press == input then press, key = select(2, ...) end
	keys:event(press, key)
	if not keys:filter(press, key) then return end
	return command('@key', press, key)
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
	if cmd[1] ~= '@key' then return end
	return dispatch('onkey', cmd[2], cmd[3])
end)

_G.keys = keys
return keys
