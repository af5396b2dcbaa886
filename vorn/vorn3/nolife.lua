-- Rooms with the field `nolife` suspend every life handler while the player
-- stands there; any other room switches life back on.
local std = vorn

std.mod_step(function(flag)
	if flag ~= true then return end
	local game, room = std.ref 'game', std.here()
	if not game or not room then return end
	if room.nolife and game:live() then
		game:lifeoff()
	elseif not game:live() and not room.nolife then
		game:lifeon()
	end
end)

std.mod_done(function()
	local game = std.ref 'game'
	if game and not game:live() then game:lifeon() end
end)
