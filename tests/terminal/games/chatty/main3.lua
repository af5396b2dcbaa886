-- A game that writes to standard output as it starts, on a command and as
-- its world ends, for the tests of where the runtime's output goes.
print 'chatty: started'

std.mod_done(function()
	print 'chatty: world ended'
end)

room {
	nam = 'main',
	disp = 'Porch',
	dsc = 'A porch.',
	obj = { 'bell', 'lamp' },
}

obj {
	nam = 'bell',
	disp = 'bell',
	dsc = 'A {bell} hangs here.',
	act = function()
		print('chatty:', 'ring')
		io.write('chatty: written\n')
		io.stdout:write('chatty: to stdout\n')
		std.dprint('chatty: debug line')
		return 'Ding.'
	end,
}

-- Says whether the sprite it made in an earlier world is still there.
obj {
	nam = 'lamp',
	disp = 'lamp',
	dsc = 'A {lamp} stands by the door.',
	act = function()
		local old = narvel_sprite_size('spr:1')
		narvel_sprite_load('blank:4x4')
		return old and 'The old sprite is still there.' or 'No old sprite.'
	end,
}
