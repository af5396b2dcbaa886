-- Answers for uses that nothing answered: using W on O asks `nouse` of W
-- (given O), then `noused` of O (given W), then `nouse` of the game (given
-- both); the first that answers is the use's answer. This is the game's
-- `use`, which the player's use asks when the objects gave nothing.
local vorn = vorn

local function answered(a, s)
	return a ~= nil or s ~= nil
end

game.use = function(self, w, o, ...)
	local a, s = vorn.call(w, "nouse", o, ...)
	if answered(a, s) then
		return a, s
	end
	if type(o) == "table" then
		a, s = vorn.call(o, "noused", w, ...)
		if answered(a, s) then
			return a, s
		end
	end
	return vorn.call(game, "nouse", w, o, ...)
end
