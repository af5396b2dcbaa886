-- Finger touches for a vorn2 game. Every touch is recorded in
-- `fingers_list` of the object `finger` (the fingers that are down, in the
-- order they went down) and becomes the command "finger PRESSED,ID,X,Y"
-- (and the picture position when the touch is on the picture), which calls
-- `finger` of the current room, else of the game.
-- `finger`: add(pressed, id, x, y, px, py), list(), get(id), lookup(id).
local vorn = vorn
local type, tostring, select, rawget = type, tostring, select, rawget
local common = require "input_common"
require "theme"

finger = vorn.obj {
	nam = "finger",
	system_type = true,
	fingers_list = {},
}
local finger = finger

-- Accepts finger:f(...) and finger.f(...).
local function plain(f)
	return function(...)
		if select("#", ...) > 0 and (...) == finger then
			return f(select(2, ...))
		end
		return f(...)
	end
end

local function position_of(id)
	local pos = vorn.finger_pos or rawget(_G, "narvel_finger_pos")
	if type(pos) ~= "function" then
		return nil
	end
	return pos(id)
end

local function lookup(id)
	for i, f in ipairs(finger.fingers_list) do
		if f.id == id then
			return f, i
		end
	end
end

local function forget(id)
	local _, i = lookup(id)
	if i then
		table.remove(finger.fingers_list, i)
	end
end

finger.add = plain(function(press, id, x, y, px, py)
	if not press then
		forget(id)
		return
	end
	local f = lookup(id)
	if not f then
		f = { id = id }
		table.insert(finger.fingers_list, f)
	end
	f.x, f.y, f.px, f.py = x, y, px, py
end)

finger.list = plain(function()
	local down = {}
	for _, f in ipairs(finger.fingers_list) do
		local x, y, pressure = position_of(f.id)
		if x ~= nil then
			f.x, f.y, f.pressure = x, y, pressure
			down[#down + 1] = f
		end
	end
	finger.fingers_list = down
	return down
end)

finger.get = plain(function(id)
	local x, y, pressure = position_of(id)
	if x == nil then
		forget(id)
		return
	end
	return x, y, pressure
end)

finger.lookup = plain(function(id)
	return lookup(id)
end)

vorn.module_init(function()
	local receiver = rawget(_G, "input")
	if type(receiver) ~= "table" then
		return
	end
	receiver.finger = function(...)
		local press, id, x, y, px, py
		if select("#", ...) > 0 and (...) == receiver then
			press, id, x, y, px, py = select(2, ...)
		else
			press, id, x, y, px, py = ...
		end
		finger.add(press, id, x, y, px, py)
		local text = common.text
		local out = "finger " .. tostring(press) .. "," .. text(id) .. "," .. text(x) .. "," .. text(y)
		if px ~= nil and py ~= nil then
			out = out .. "," .. text(px) .. "," .. text(py)
		end
		return out
	end
end)

common.on_word("finger", function(press, id, x, y, px, py)
	local holder = common.scene_holder("finger")
	if not holder then
		return
	end
	local n = common.number
	return vorn.call(holder, "finger", common.pressed(press), tostring(id), n(x), n(y), n(px), n(py))
end)

return finger
