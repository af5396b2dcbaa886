-- Finger touches: `@input`.finger turns raw touches into "@finger" commands,
-- and the command hook hands them to `onfinger` of the room, then of the world.
-- Members: filter, event, list, get, lookup; the plain field fingers_list
-- (the fingers that are down, in the order they went down), never saved.
local std = vorn

local input_common = require 'input_common'

-- The bridge hands the host's function on; without the bridge ask the host.
local function finger_pos(id)
	local narvel = std.ref '@narvel'
	local pos = narvel and narvel.finger_pos or std.finger_pos
		or rawget(_G, 'narvel_finger_pos')
	if type(pos) ~= 'function' then return end
	return pos(id)
end

local finger

local function find(id)
	for i, f in ipairs(finger.fingers_list) do
		if f.id == id then return f, i end
	end
end

local function forget(id)
	local _, i = find(id)
	if i then table.remove(finger.fingers_list, i) end
end

finger = std.obj {
	nam = '@finger',
	{ fingers_list = {} },
	filter = function()
		return true
	end,
	event = function(s, press, id, x, y, px, py)
		if s ~= finger then press, id, x, y, px, py = s, press, id, x, y, px end
		if not press then
			forget(id)
			return
		end
		local f = find(id)
		if not f then
			f = { id = id }
			table.insert(finger.fingers_list, f)
		end
		f.x, f.y, f.px, f.py = x, y, px, py
	end,
	list = function()
		local down = {}
		for _, f in ipairs(finger.fingers_list) do
			local x, y, pressure = finger_pos(f.id)
			if x ~= nil then
				f.x, f.y, f.pressure = x, y, pressure
				table.insert(down, f)
			end
		end
		finger.fingers_list = down
		return down
	end,
	get = function(s, id)
		if s ~= finger then id = s end
		local x, y, pressure = finger_pos(id)
		if x == nil then
			forget(id)
			return
		end
		return x, y, pressure
	end,
	lookup = function(s, id)
		if s ~= finger then id = s end
		return find(id)
	end,
}

input_common.on_input('finger', function(...)
	finger:event(...)
	if not finger:filter(...) then return end
	return input_common.command('@finger', ...)
end)

input_common.on_command_to_scene('@finger', 6, 'onfinger')

_G.finger = finger
return finger
