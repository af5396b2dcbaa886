-- Timer ticks for a vorn2 game: each tick of the host's timer (armed with
-- timer:set(ms) of the bridge's object `timer`) becomes the command
-- "user_timer", which reaches `timer` of the current room, else of the
-- game, as an action: its text is shown as the action of a step.
local vorn = vorn
local common = require "input_common"

local function callback()
	return "user_timer"
end

vorn.module_init(function()
	local t = rawget(_G, "timer")
	if type(t) == "table" then
		t.callback = callback
	end
end)

common.on_word("user_timer", function()
	return common.to_scene("timer")
end)

return rawget(_G, "timer")
