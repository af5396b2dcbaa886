-- User events raised by the host for a vorn2 game: while `event` of `vorn`
-- is a function, an event becomes the command "user_event," and its first
-- value, and that function is called (as a method of `vorn`) with the value;
-- its answer is the command's. Without it, events go to whatever handled
-- them before.
local vorn = vorn
local type = type
local common = require "input_common"

common.on_input("event", function(previous, ...)
	if type(vorn.event) == "function" then
		return "user_event," .. common.text((...))
	end
	return previous(...)
end)

common.on_word("user_event", function(...)
	if type(vorn.event) ~= "function" then
		return
	end
	-- The namespace's functions drop a leading `vorn` (vorn:f() and vorn.f()
	-- alike), so the object `vorn` is given twice.
	return vorn.call(vorn, vorn, "event", ...)
end)
