-- Finger touches: `@input`.finger turns raw touches into "@finger" commands,
-- and the command hook hands them to `onfinger` of the room, then of the world.
-- Members: filter, event, list, get, lookup; the plain field fingers_list
-- (the fingers that are down, in the order they went down), never saved.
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

input.finger = function(...)
	local args = { n = select('#', ...), ... }
	local first = 1
	if args[1] == input then first = 2 end
	finger:event(std.unpack(args, first, args.n))
	if not finger:filter(std.unpack(args, first, args.n)) then return end
	return command('@finger', std.unpack(args, first, args.n))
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
	if cmd[1] ~= '@finger' then return end
	return dispatch('onfinger', cmd[2], cmd[3], cmd[4], cmd[5], cmd[6], cmd[7])
end)

_G.finger = finger
return finger
