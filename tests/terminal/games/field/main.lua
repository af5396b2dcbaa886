-- $Name:The Guest Book$
-- A vorn2 game with text fields: act on a field to type into it. The
-- clock, once started, ticks twice and stops; the key F2 rings a bell.
narvel_version "1.6.3"
require "kbd"
require "input"
require "timer"
function init() hook_keys("f2") end
main = room {
	nam = "Lobby",
	dsc = "A guest book lies open.",
	obj = { "guest", "city", "clock" },
	way = { "study" },
	inp_enter = function(s)
		return "The book now reads: " .. guest:text() .. " of " .. city:text() .. "."
	end,
	kbd = function(s, down, key)
		if down then return "A bell rings (" .. key .. ")." end
	end,
	timer = function(s)
		s._ticks = (s._ticks or 0) + 1
		if s._ticks >= 2 then
			timer:stop()
		end
		return "The clock ticks (" .. s._ticks .. ")."
	end,
}
guest = inp("guest", "{Name}: ", "Bob")
city = inp("city", "{City}: ")
clock = obj {
	nam = "clock",
	dsc = "A {Clock} on the wall.",
	act = function()
		timer:set(400)
		return "The clock starts."
	end,
}

-- A field that no handler answers when editing ends.
study = room { nam = "Study", dsc = "A desk with a notepad.", obj = { "note" }, way = { "main" } }
note = inp("note", "{Note}: ")
