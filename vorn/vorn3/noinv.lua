-- Rooms with the field `noinv` hide the inventory: the player is closed
-- while it stands there (a closed object lists nothing). The player's
-- `__inv_disabled` marks an inventory that this module hid.
local std = vorn

local function show_inventory(pl)
	pl:open()
	pl.__inv_disabled = false
end

std.mod_step(function(flag)
	if flag ~= true then return end
	local pl, room = std.me(), std.here()
	if not pl or not room then return end
	if room.noinv and not pl.__inv_disabled then
		pl:close()
		pl.__inv_disabled = true
	elseif pl.__inv_disabled and not room.noinv then
		show_inventory(pl)
	end
end)

std.mod_done(function()
	local pl = std.me()
	if pl and pl.__inv_disabled then show_inventory(pl) end
end)
