-- Rough handling for the players' tests: text with control characters and
-- escape sequences, a handler that never returns, a text taller than any
-- window, a room whose name has a blank, and an ending with nothing to do.
game.act = 'Nothing happens.'

room {
	nam = 'main',
	disp = 'Workshop',
	title = 'The workshop',
	dsc = 'Tools hang on the wall.',
	obj = { 'radio', 'wheel', 'scroll', 'hammer', 'nail', 'clock' },
	way = { 'storeroom', 'exit' },
}

-- Red text, a bell, a window title and a cursor jump, as a game could print them.
obj {
	nam = 'radio',
	disp = 'radio',
	dsc = 'A {radio} hisses.',
	act = 'The radio says: \27[31mRED\27[0m\7 \27]0;pwned\7 \27[2J\r\155[1mbold',
}

obj {
	nam = 'wheel',
	disp = 'wheel',
	dsc = 'A {wheel} waits.',
	act = function()
		while true do end
	end,
}

obj {
	nam = 'scroll',
	disp = 'scroll',
	dsc = 'A long {scroll} lies unrolled.',
	act = function()
		for i = 1, 120 do
			pn('Line ' .. i .. ' of the scroll.')
		end
		p 'The end of the scroll.'
	end,
}

obj {
	nam = 'hammer',
	disp = 'hammer',
	dsc = 'A {hammer} lies on the bench.',
	tak = 'You take the hammer.',
}

obj {
	nam = 'nail',
	disp = 'nail',
	dsc = 'A {nail} sticks out of the bench.',
	used = function(s, w)
		if w.nam == 'hammer' then
			return 'You drive the nail in.'
		end
		return false
	end,
}

-- Tells how many turns have passed.
obj {
	nam = 'clock',
	disp = 'clock',
	dsc = 'A {clock} ticks.',
	act = function()
		return 'The clock shows turn ' .. std.game:time() .. '.'
	end,
}

room {
	nam = 'storeroom',
	disp = 'Store room',
	title = 'The store room',
	dsc = 'Shelves of boxes.',
	way = { 'main' },
}

room {
	nam = 'exit',
	disp = 'Outside',
	title = 'Outside',
	dsc = 'You step out into the sun. THE END',
}
