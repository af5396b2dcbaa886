-- $Name:English Tutorial$

-- The lessons in English. Lessons 1 to 4 each set the player a task; the
-- lesson room's life handler watches for it and, once it is done, puts a
-- way with the link "Next" into the room. Lessons 5 and 6 teach moving: only
-- the way forward lets the player leave.

narvel_version "1.6.0"

game.act = "You can't."
game.inv = "Hmm... Wrong..."
game.use = "Won't work..."
game.pic = "narvel.png"

set_music "narvel.ogg"

paper = obj {
	nam = "paper",
	dsc = "The first thing you notice is a {sheet of paper}.",
	tak = "You take the paper.",
	var { seen = false, haswriting = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		if not s.haswriting then
			return "A blank sheet of squared paper."
		end
		p "A sheet of squared paper with your name written on it."
	end,
	used = function(s, w)
		if w == pencil and here() == r4 then
			s.haswriting = true
			p "You write your name on the sheet of paper."
		end
	end,
}

pencil = obj {
	nam = "pencil",
	dsc = "There is a {pencil} on the floor.",
	tak = "You pick the pencil.",
	var { seen = false },
	inv = function(s)
		if here() == r2 then
			s.seen = true
		end
		p "An ordinary wooden pencil."
	end,
}

apple = obj {
	nam = "apple",
	dsc = "There is an {apple} on the table.",
	tak = "You take an apple from the table.",
	inv = function(s)
		if here() == r4 then
			remove(s, me())
			return "You eat the apple."
		end
		p "The apple looks appetising."
	end,
}

desk = obj {
	nam = "desk",
	dsc = "There is a wooden {desk} in this lesson.",
	var { seen = false, haswriting = false },
	act = function(s)
		if s.haswriting then
			s.seen = true
			return "A wooden desk. Someone has written a few letters on its top in pencil."
		end
		return "A wooden desk."
	end,
	used = function(s, w)
		if w == pencil and not s.haswriting then
			s.haswriting = true
			return "You write several letters on the desk."
		end
	end,
	obj = { "apple" },
}

-- The way to the next lesson, put into the room once its task is done.
local function next_lesson(name, to, text)
	put(vway(name, text, to))
end

main = room {
	nam = "Tutorial",
	dsc = txtc("Welcome to the narvel tutorial!") .. "^^"
		.. "Each screen of a game is a scene. Its description has a static part, which tells you about "
		.. "the place, and a dynamic part, which shows the objects you see and what happens to them. "
		.. "The highlighted words are links: they are the objects you can act on and the ways out. "
		.. "Click a link to act on it.^^Click \"Next\" to begin the first lesson.",
	obj = { vobj("continue", "{Next}") },
	act = function(s, w)
		walk(r1)
	end,
}

r1 = room {
	nam = "Lesson 1",
	dsc = txtc(txtb("Lesson 1")) .. "^^"
		.. "In this lesson you learn to interact with objects. Take both objects: click each of them "
		.. "with the mouse, or choose it with the arrow keys and press Enter.",
	obj = { "paper", "pencil" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if have(paper) and have(pencil) then
			next_lesson("continue", "r2",
				"Well done! Notice that the static part of the scene description has been replaced by the "
				.. "descriptions of the objects you took. To see it again, click the name of the scene at the "
				.. "top or press F5.^^{Next}")
			lifeoff(s)
		end
	end,
}

r2 = room {
	nam = "Lesson 2",
	dsc = txtc(txtb("Lesson 2")) .. "^^"
		.. "Using the inventory, part one. The objects you took are in your inventory. To examine an "
		.. "object, double-click it, or switch to the inventory with Tab and press Enter twice. Look "
		.. "at the paper, then at the pencil.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.seen and pencil.seen then
			next_lesson("continue", "r3",
				"Good!^^{Next}")
			lifeoff(s)
		end
	end,
}

r3 = room {
	nam = "Lesson 3",
	dsc = txtc(txtb("Lesson 3")) .. "^^"
		.. "Using the inventory, part two. An object of the inventory can be used on another object. "
		.. "Use the pencil on the desk: click the pencil, then the desk. Then look at the desk. Last, "
		.. "take the apple: you will need it in the next lesson.",
	obj = { "desk" },
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if desk.seen and have(apple) then
			next_lesson("continue", "r4",
				"^^{Next}")
			lifeoff(s)
		end
	end,
}

r4 = room {
	nam = "Lesson 4",
	dsc = txtc(txtb("Lesson 4")) .. "^^"
		.. "Using the inventory, part three. Write on the paper: click the pencil, then the paper. "
		.. "Then look at the paper. Last, eat the apple: double-click it.",
	enter = function(s)
		lifeon(s)
	end,
	life = function(s)
		if paper.haswriting and not have(apple) then
			next_lesson("continue", "r5",
				"Good.^^{Next}")
			lifeoff(s)
		end
	end,
}

r5 = room {
	nam = "Lesson 5",
	dsc = txtc(txtb("Lesson 5")) .. "^^"
		.. "Moving, part one. You can move from one scene to another. The ways out of this scene are "
		.. "the five links with the numbers of the lessons. Go to Lesson 6.",
	way = { "r1", "r2", "r3", "r4", "r6" },
	exit = function(s, to)
		if to ~= r6 then
			p "This lesson is already finished. Please go to Lesson 6."
			return false
		end
	end,
}

r6 = room {
	nam = "Lesson 6",
	dsc = txtc(txtb("Lesson 6")) .. "^^"
		.. "Moving, part two. Well done. Now go to the last lesson.",
	way = { "r1", "r2", "r3", "r4", "r5", "theend" },
	exit = function(s, to)
		if to ~= theend then
			p "This lesson is already finished. Please go to the last lesson."
			return false
		end
	end,
}

theend = room {
	nam = "Last lesson",
	dsc = txtc(txtb("Last lesson")) .. "^^"
		.. "You have learnt the basics. The menu, which you open with Esc or with the menu icon, lets "
		.. "you choose a game, save and load your game, and more.^^Good luck!^^You can download games "
		.. "from the games catalogue:^"
		.. txtu("https://games.narvel.example.org") .. "^^"
		.. "Music: \"Narvel Theme\", a loop synthesised for this tutorial.",
	obj = { vway("keys", "See the {list of keyboard shortcuts}.", "help") },
}

help = room {
	nam = "Keyboard shortcuts",
	dsc = "Esc - menu^"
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
	obj = { vway("cmdline", "See the {command line parameters}.", "help2") },
}

help2 = room {
	nam = "Command line parameters",
	dsc = "-nosound - play without sound^"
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
	obj = { vway("keys", "See the {list of keyboard shortcuts}.", "help") },
}
