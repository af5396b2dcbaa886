-- A small game for the terminal player's tests: links, use of one thing on
-- another, host requests (menu, restart, autosave), a save name, a timer, a
-- picture, music and a sound.
require 'timer'

std.savename = function()
	return 'Lodge: ' .. std.me():where().disp
end

game.act = 'Nothing happens.'
game.use = 'That does not help.'

room {
	nam = 'main',
	disp = 'Hall',
	pic = 'gfx/hall.png',
	dsc = function()
		p(iface:center('~ The Lodge ~'))
		pn()
		p 'A quiet hall.'
	end,
	obj = { 'key', 'door', 'bell', 'lamp' },
	way = { 'yard' },
}

obj {
	nam = 'key',
	disp = 'key',
	dsc = 'A {key} lies on the floor.',
	tak = 'You pick up the key.',
	inv = 'A small brass key.',
}

obj {
	nam = 'door',
	disp = 'door',
	opened = false,
	dsc = function(s)
		if s.opened then
			return 'The {door} stands open.'
		end
		return 'A {door} is shut.'
	end,
	act = 'The door is locked.',
	used = function(s, w)
		if w.nam ~= 'key' then
			return false
		end
		s.opened = true
		return 'The key turns and the door opens.'
	end,
}

obj {
	nam = 'bell',
	disp = 'bell',
	dsc = 'A {bell} hangs by the door, and a {@ask_restart|red button} next to it.',
	act = function()
		narvel:menu()
		narvel:add_sound('bell.ogg')
		return 'The bell rings.'
	end,
}

obj {
	nam = '@ask_restart',
	act = function()
		narvel:restart()
		return 'Click.'
	end,
}

obj {
	nam = 'lamp',
	disp = 'lamp',
	dsc = 'A {lamp} glows.',
	act = function()
		narvel:autosave()
		return 'The lamp flickers.'
	end,
}

room {
	nam = 'yard',
	disp = 'Yard',
	dsc = 'A windy yard.',
	gusts = 0,
	way = { 'main' },
	enter = function()
		narvel:set_music('wind.ogg')
		timer:set(700)
	end,
	exit = function()
		timer:stop()
	end,
	timer = function(s)
		s.gusts = s.gusts + 1
		if s.gusts >= 3 then
			timer:stop()
		end
		return 'The wind blows (' .. s.gusts .. ').'
	end,
}
