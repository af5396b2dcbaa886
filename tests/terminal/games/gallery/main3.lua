-- A small game for the terminal's pictures: a hall whose picture is a file
-- (the test writes "hall.png" beside this file), a studio whose picture is
-- a sprite the game draws, and a cellar whose picture file is missing.
require 'sprite'

game.act = 'Nothing happens.'

room {
	nam = 'main',
	disp = 'Hall',
	pic = 'hall.png',
	dsc = 'A long hall with a painting. A {lamp|lamp} hangs from the ceiling.',
	obj = { obj { nam = 'lamp', disp = 'lamp', act = 'The lamp swings.' } },
	way = { 'studio', 'cellar' },
}

local canvas

room {
	nam = 'studio',
	disp = 'Studio',
	pic = function()
		if not canvas then
			canvas = sprite.new('box:48x24,#0000ff')
			canvas:fill(8, 4, 32, 16, '#ffff00')
		end
		return canvas
	end,
	dsc = 'An easel stands in the studio.',
	way = { 'main' },
}

room {
	nam = 'cellar',
	disp = 'Cellar',
	pic = 'missing.png',
	dsc = 'The cellar is dark.',
	way = { 'main' },
}
