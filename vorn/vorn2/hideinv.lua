-- Rooms without inventory. From level 1.6.3 on, a room whose `hideinv` is
-- true (a value or a handler) hides the inventory panel while the player is
-- in it, and a room whose `noinv` is true disables everything the player
-- carries on entry and enables it all again on exit; below 1.6.3 it is the
-- room's `hideinv` that disables and enables. Rooms made after this module
-- is loaded get this in their `entered` and `left`, before their own.
local vorn = vorn
local type = type

local function member()
	if vorn.api_atleast(1, 6, 3) then
		return "noinv"
	end
	return "hideinv"
end

if vorn.api_atleast(1, 6, 3) and type(game.gui) == "table" then
	game.gui.hideinv = function()
		local room = vorn.here()
		return type(room) == "table" and vorn.call_bool(room, "hideinv") and true or false
	end
end

-- The room's own handler after ours: a text answers itself, a function is
-- run in this handler's context.
local function then_own(own, self, ...)
	if type(own) == "function" then
		return own(self, ...)
	end
	return own
end

local function carried(on)
	local pl = vorn.me()
	if type(pl) ~= "table" then
		return
	end
	if on then
		pl:enable_all()
	else
		pl:disable_all()
	end
end

local make = vorn.room
vorn.room = function(v)
	local r = make(v)
	local entered, left = r.entered, r.left
	r.entered = function(self, ...)
		if vorn.call_bool(self, member()) then
			carried(false)
		end
		return then_own(entered, self, ...)
	end
	r.left = function(self, ...)
		if vorn.call_bool(self, member()) then
			carried(true)
		end
		return then_own(left, self, ...)
	end
	return r
end
