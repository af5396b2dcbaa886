-- Rooms without life: while the current room's `nolife` is true (a value
-- or a handler), no life handler runs and a step has no life texts.
local vorn = vorn

game.life = vorn.hook(game.life, function(previous, self, ...)
	local room = vorn.here()
	if type(room) == "table" and vorn.call_bool(room, "nolife") then
		return nil
	end
	return previous(self, ...)
end)
