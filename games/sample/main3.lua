-- The Last Light: a small sample game for the vorn3 runtime.
--
-- A storm is rising and a ship is out at sea. Get into the lighthouse, find
-- oil and matches, and light the great lamp before the ship reaches the rocks.
--
-- It shows, in a few rooms, most of what a game is made of: rooms with ways,
-- objects with descriptions and handlers, a locked door opened by using a key
-- on it, objects that are taken, a live object (the storm) whose life handler
-- runs every step, a cat that follows the player, and links with arguments
-- (the radio's channels) that reach a function of `xact`.
--
-- A walkthrough: act seaweed, act key, use key door, go hall, go cellar,
-- act matches, act oil, go hall, go lamproom, use oil lamp, use matches lamp.

-- The world's `dsc` is the game's information text.
game.dsc = 'The Last Light: a sample game for the narvel engine.'

------------------------------------------------------------------------
-- The shore

room {
	nam = 'shore',
	disp = 'Shore', -- the name in the ways panel
	title = 'The shore',
	dsc = 'Waves crash on black rocks. The lighthouse towers above you, its lamp dark.',
	way = { 'hall' },
	-- `enter` runs every time the player arrives; the visit count is raised
	-- after it, so 0 means the first arrival.
	enter = function(s)
		if s:visits() == 0 then
			return 'The wind tugs at your coat. Somewhere out there a ship is heading for these rocks.'
		end
	end,
	obj = { 'seaweed', 'key', 'door' },
}

obj {
	nam = 'seaweed',
	-- Braces without a "|" link to the object itself: "{seaweed}" becomes a
	-- link to this object when the room is described.
	dsc = 'A heap of {seaweed} lies by the water.',
	act = function()
		if disabled 'key' then
			enable 'key'
			return 'You push the seaweed aside. Something glints underneath.'
		end
		return 'Just wet, smelly seaweed.'
	end,
}

-- Hidden until the seaweed is moved. A `tak` text makes "act key" take it.
obj {
	nam = 'key',
	dsc = 'A rusty {key} lies among the stones.',
	tak = 'You pick up the rusty key.',
	inv = 'An old iron key, orange with rust.',
}:disable()

obj {
	nam = 'door',
	dsc = 'A heavy {door} leads into the lighthouse.',
	act = function()
		if closed 'hall' then return 'The door is locked.' end
		return 'The door stands open.'
	end,
	-- `used` runs when the player uses something on the door. Returning
	-- false hands the action on to the used object's own `use`.
	used = function(s, what)
		if what.nam ~= 'key' then return false end
		if not closed 'hall' then return 'The door is already open.' end
		open 'hall'
		return 'The key turns with a screech. The door swings open.'
	end,
}

------------------------------------------------------------------------
-- The lighthouse

-- A closed room is not shown among the ways and cannot be entered.
room {
	nam = 'hall',
	disp = 'Hall',
	title = 'The hall',
	dsc = 'The round hall smells of salt and old paint. A staircase winds up; a trapdoor leads down.',
	way = { 'shore', 'lamproom', 'cellar' },
}:close()

room {
	nam = 'cellar',
	disp = 'Cellar',
	title = 'The cellar',
	dsc = 'Damp stone walls. Shelves full of junk.',
	way = { 'hall' },
	obj = {
		obj {
			nam = 'matches',
			dsc = 'A box of {matches} sits on a shelf.',
			tak = 'You take the matches.',
			inv = 'Dry, thank goodness.',
		},
		obj {
			nam = 'oil',
			dsc = 'A can of lamp {oil} stands in the corner.',
			tak = 'You take the can of oil. It is heavy.',
			inv = 'Enough oil for one long night.',
		},
	},
}

room {
	nam = 'lamproom',
	disp = 'Lamp room',
	title = 'The lamp room',
	dsc = 'The great lamp sits in its cage of glass. Beyond the windows the storm rages.',
	way = { 'hall' },
	obj = { 'lamp', 'radio' },
}

obj {
	nam = 'lamp',
	filled = false, -- fields that change during the game must be declared
	lit = false,
	dsc = function(s)
		if s.filled then return 'The great {lamp} is full of oil.' end
		return 'The great {lamp} is dry and cold.'
	end,
	act = 'A huge lamp behind thick lenses. It needs oil and a flame.',
	used = function(s, what)
		if what.nam == 'oil' then
			if s.filled then return 'The lamp is full already.' end
			s.filled = true
			remove 'oil'
			return 'You pour the oil into the lamp.'
		end
		if what.nam == 'matches' then
			if not s.filled then return 'The wick is dry. The lamp needs oil first.' end
			s.lit = true
			lifeoff 'storm'
			-- Inside a handler the walk's text is printed into the handler's
			-- own text, after what it printed so far.
			p 'You strike a match. The wick catches, and light blazes out over the sea.'
			walk 'theend'
			return
		end
		return false
	end,
}

-- Links may carry arguments: "{@ tune 16|channel 16}" calls `xact.tune(16)`.
obj {
	nam = 'radio',
	dsc = 'An old {radio} crackles on the wall: {@ tune 16|channel 16} or {@ tune 9|channel 9}?',
	-- Acting on the radio opens a conversation: a dialog is a room of phrases.
	act = function() walk 'call' end,
}

dlg {
	nam = 'call',
	title = 'On the radio',
	dsc = 'You press the button. Static, then a voice.',
	phr = {
		-- `only` hides the other phrases while this branch is open.
		{ 'Ship, this is the lighthouse. Do you read?', '"Loud and clear! We cannot see the coast!"',
			only = true,
			{ 'Steer north, away from the rocks.', '"North it is, but we are blind out here."' },
			{ 'Hold on, I will light the lamp.', '"Hurry, lighthouse!"' } },
		{ "What is your ship's name?", '"The Mary Rose, out of Dunmore."' },
		-- `cond` shows a phrase only while it holds.
		{ '#light', 'The light is on: steer by it!', '"We see it! Turning away!"',
			cond = function() return std 'lamp'.lit end },
		-- `always` keeps a phrase after it was chosen; `walkout` leaves to the room we came from.
		{ always = true, 'Over and out.', function() walkout() end },
	},
}

xact.tune = function(channel)
	if channel == 16 then
		return 'A faint voice: "...Mayday... we cannot see the coast..."'
	end
	return 'Channel ' .. channel .. ': only static.'
end

room {
	nam = 'theend',
	title = 'The end',
	dsc = 'The beam sweeps across the water. Far out, the ship turns away from the rocks. '
		.. 'The cat settles at your feet, purring.^^THE END',
}

------------------------------------------------------------------------
-- Live objects: their `life` handlers run after every step.

obj {
	nam = 'storm',
	steps = 0,
	life = function(s)
		s.steps = s.steps + 1
		if s.steps == 3 then return "Far out at sea, a ship's horn sounds." end
		if s.steps == 7 then return 'The wind howls. The horn sounds again, closer.' end
		if s.steps >= 12 and s.steps % 4 == 0 then
			-- A text and true puts the event above the scene.
			return 'The ship is dangerously close to the rocks!', true
		end
	end,
}

-- The cat lives in the lighthouse and follows the player once the door is open.
obj {
	nam = 'cat',
	dsc = 'A ginger {cat} watches you.',
	act = 'The cat purrs and rubs against your legs.',
	life = function(s)
		-- The cat follows only a walk, and stays out of conversations and the
		-- final scene.
		if not player_moved() or closed 'hall' or here():type 'dlg' or here() == s:where()
			or here().nam == 'theend' then
			return
		end
		place(s, here())
		return 'The cat pads after you.'
	end,
}

-- The game's `init` runs once the game's objects exist.
function init()
	place('cat', 'hall')
	lifeon 'storm'
	lifeon 'cat'
end

-- The player starts on the shore.
pl.room = 'shore'
