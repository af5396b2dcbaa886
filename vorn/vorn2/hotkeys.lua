-- Digit keys choose the phrases of a dialog: in a dialog room, pressing 3
-- acts on phrase 3 and 0 on phrase 10. The digits are registered again at
-- every init. A press of a digit is always taken (outside a dialog, or
-- where no phrase has that number, it does nothing); releases and other
-- keys go to the game's `kbd` that was there before. A room with a `kbd`
-- of its own gets the digits itself.
local vorn = vorn
local type = type
require "kbd"

local DIGITS = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0" }

vorn.module_init(function()
	hook_keys(vorn.unpack(DIGITS))
end)

local function choose(key)
	local room = vorn.here()
	if not isDialog(room) then
		return
	end
	if key == "0" then
		key = "10"
	end
	local phrase = room:srch(key)
	if type(phrase) ~= "table" or phrase.nam ~= key then
		return
	end
	return vorn.call(phrase, "act")
end

game.kbd = vorn.hook(game.kbd, function(previous, self, down, key, ...)
	if down and type(key) == "string" and key >= "0" and key <= "9" then
		return choose(key)
	end
	return previous(self, down, key, ...)
end)
