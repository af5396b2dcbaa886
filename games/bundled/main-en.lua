-- $Name:English Tutorial$

-- The lessons in English: their texts and the names of their ways to the
-- next lesson; lessons.lua makes the rooms and objects of them.

narvel_version "1.6.0"

dofile "lessons.lua" {
	act = "You can't.",
	inv = "Hmm... Wrong...",
	use = "Won't work...",

	paper_nam = "paper",
	paper_dsc = "The first thing you notice is a {sheet of paper}.",
	paper_tak = "You take the paper.",
	paper_blank = "A blank sheet of squared paper.",
	paper_written = "A sheet of squared paper with your name written on it.",
	paper_write = "You write your name on the sheet of paper.",

	pencil_nam = "pencil",
	pencil_dsc = "There is a {pencil} on the floor.",
	pencil_tak = "You pick the pencil.",
	pencil_look = "An ordinary wooden pencil.",

	apple_nam = "apple",
	apple_dsc = "There is an {apple} on the table.",
	apple_tak = "You take an apple from the table.",
	apple_eat = "You eat the apple.",
	apple_look = "The apple looks appetising.",

	desk_nam = "desk",
	desk_dsc = "There is a wooden {desk} in this lesson.",
	desk_written = "A wooden desk. Someone has written a few letters on its top in pencil.",
	desk_look = "A wooden desk.",
	desk_write = "You write several letters on the desk.",

	main_nam = "Tutorial",
	main_dsc = txtc("Welcome to the narvel tutorial!") .. "^^"
		.. "Each screen of a game is a scene. Its description has a static part, which tells you about "
		.. "the place, and a dynamic part, which shows the objects you see and what happens to them. "
		.. "The highlighted words are links: they are the objects you can act on and the ways out. "
		.. "Click a link to act on it.^^Click \"Next\" to begin the first lesson.",
	main_next_nam = "continue",
	main_next = "{Next}",

	r1_nam = "Lesson 1",
	r1_dsc = txtc(txtb("Lesson 1")) .. "^^"
		.. "In this lesson you learn to interact with objects. Take both objects: click each of them "
		.. "with the mouse, or choose it with the arrow keys and press Enter.",
	r1_next_nam = "continue",
	r1_done = "Well done! Notice that the static part of the scene description has been replaced by the "
		.. "descriptions of the objects you took. To see it again, click the name of the scene at the "
		.. "top or press F5.^^{Next}",

	r2_nam = "Lesson 2",
	r2_dsc = txtc(txtb("Lesson 2")) .. "^^"
		.. "Using the inventory, part one. The objects you took are in your inventory. To examine an "
		.. "object, double-click it, or switch to the inventory with Tab and press Enter twice. Look "
		.. "at the paper, then at the pencil.",
	r2_next_nam = "continue",
	r2_done = "Good!^^{Next}",

	r3_nam = "Lesson 3",
	r3_dsc = txtc(txtb("Lesson 3")) .. "^^"
		.. "Using the inventory, part two. An object of the inventory can be used on another object. "
		.. "Use the pencil on the desk: click the pencil, then the desk. Then look at the desk. Last, "
		.. "take the apple: you will need it in the next lesson.",
	r3_next_nam = "continue",
	r3_done = "^^{Next}",

	r4_nam = "Lesson 4",
	r4_dsc = txtc(txtb("Lesson 4")) .. "^^"
		.. "Using the inventory, part three. Write on the paper: click the pencil, then the paper. "
		.. "Then look at the paper. Last, eat the apple: double-click it.",
	r4_next_nam = "continue",
	r4_done = "Good.^^{Next}",

	r5_nam = "Lesson 5",
	r5_dsc = txtc(txtb("Lesson 5")) .. "^^"
		.. "Moving, part one. You can move from one scene to another. The ways out of this scene are "
		.. "the five links with the numbers of the lessons. Go to Lesson 6.",
	r5_refused = "This lesson is already finished. Please go to Lesson 6.",

	r6_nam = "Lesson 6",
	r6_dsc = txtc(txtb("Lesson 6")) .. "^^"
		.. "Moving, part two. Well done. Now go to the last lesson.",
	r6_refused = "This lesson is already finished. Please go to the last lesson.",

	theend_nam = "Last lesson",
	theend_dsc = txtc(txtb("Last lesson")) .. "^^"
		.. "You have learnt the basics. The menu, which you open with Esc or with the menu icon, lets "
		.. "you choose a game, save and load your game, and more.^^Good luck!^^You can download games "
		.. "from the games catalogue:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Music: \"Narvel Theme\", a loop synthesised for this tutorial.",
	theend_keys = "See the {list of keyboard shortcuts}.",

	help_nam = "Keyboard shortcuts",
	help_dsc = "Esc - menu^"
		.. "Alt+Q - exit^"
		.. "Alt+Enter - full screen or window^"
		.. "F5 - refresh the scene^"
		.. "Space and Backspace - scroll the scene description^"
		.. "Tab and Shift+Tab - switch between the active zones^"
		.. "PgUp and PgDn - scroll the active zone^"
		.. "Left and right arrows - choose a link in the active zone^"
		.. "F2 - save the game^"
		.. "F3 - load a game^"
		.. "F8 - quick save^"
		.. "F9 - quick load^^"
		.. "The up and down arrows work by the keyboard mode chosen in the settings:^"
		.. "\"Scroll\" - the arrows scroll the active zone; with Shift or Alt they choose links^"
		.. "\"Links\" - the arrows choose links; with Shift or Alt they scroll the active zone^"
		.. "\"Smart\" - the arrows choose the links you see and scroll when there are none; with Shift they choose links, with Alt they scroll",
	help_cmdline = "See the {command line parameters}.",

	help2_nam = "Command line parameters",
	help2_dsc = "-nosound - play without sound^"
		.. "-debug - debug mode, for game authors^"
		.. "-theme NAME - use the theme NAME^"
		.. "-game NAME - start the game NAME^"
		.. "-themespath PATH - the folder of the themes^"
		.. "-gamespath PATH - the folder of the games^"
		.. "-window - play in a window^"
		.. "-fullscreen - play in full screen^"
		.. "-noautosave - never save the game automatically^"
		.. "-encode FILE.lua [ENCODED] - encode a Lua file, to be run with doencfile^"
		.. "-mode [WxH] - the resolution, written as width x height, for example 800x600",
	help2_keys = "See the {list of keyboard shortcuts}.",
}
