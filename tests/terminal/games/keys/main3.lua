-- Raw keys, game errors and a step that never ends, for the terminal
-- player's tests.
require 'keys'

function keys:filter(press, key)
	return press and key == 'space'
end

room {
	nam = 'main',
	disp = 'Workshop',
	dsc = 'A workshop. A {crack|crack} runs through the wall. A {wheel|wheel} waits.',
	onkey = function(s, press, key)
		return 'You pressed ' .. key .. '.'
	end,
	obj = {
		obj {
			nam = 'crack',
			disp = 'crack',
			act = function()
				error('the wall crumbles')
			end,
		},
		obj {
			nam = 'wheel',
			disp = 'wheel',
			act = function()
				while true do end -- a game stuck in a step
			end,
		},
	},
}
