-- A game that fails while it loads: its room exists, then the main file
-- raises. The players show the error; it must never be autosaved.
room {
	nam = 'main',
	dsc = 'A half-built room.',
}

error('the builders went home')
