-- Raw keys and game errors for the terminal player's tests.
require 'keys'

function keys:filter(press, key)
	return press and key == 'space'
end

room {
	nam = 'main',
	disp = 'Workshop',
	dsc = 'A workshop. A {crack|crack} runs through the wall.',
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
	},
}
