-- A game that forbids saving: the player must not save it, by hand or on quit.
narvel.nosave = true

room {
	nam = 'main',
	disp = 'Exam hall',
	dsc = 'No notes, no saves.',
}
