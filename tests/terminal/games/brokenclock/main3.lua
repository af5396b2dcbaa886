-- A clock whose timer handler fails on every tick, for the terminal's tests:
-- the same error must not fill the screen once a tick.
require 'timer'

room {
	nam = 'main',
	disp = 'Workshop',
	dsc = 'A clock ticks on the wall.',
	enter = function()
		timer:set(200)
	end,
	timer = function()
		error('the clock spring snaps')
	end,
}
