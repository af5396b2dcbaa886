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
	obj = { 'bell' },
}

obj {
	nam = 'bell',
	disp = 'bell',
	dsc = 'A {bell} hangs here.',
	act = function()
		print('chatty:', 'ring')
		io.write('chatty: written\n')
		io.stdout:write('chatty: to stdout\n')
		return 'Ding.'
	end,
}
