-- $Name:The Old Mill$
-- The Old Mill: a small sample game for the vorn2 runtime (interface level 1.6.3).
--
-- The baker needs flour before dawn, and the only mill is the old one at the
-- end of the lane, silent since the storm. Get in, free the wheel, grind the
-- grain and bring the flour home.
--
-- It shows: rooms joined by ways; objects to take (`tak`) and to use on each
-- other (`use`); a locked way (the mill's `enter` refuses while the door is
-- locked); a dialog with phrases that stay and one that walks back; a live
-- object (the wheel) whose `life` speaks on every step once it turns; the
-- walk's handlers `entered` (the loft, with a visit count) and an `enter`
-- that sends the player on (the lane, at the end); the world verbs `take`,
-- `put`, `remove`, `replace` and `have`.
--
-- A walkthrough: act sack, act martha, 2, 2, 2 (Goodbye), go yard, act bucket, act key,
-- go mill (locked), use key, door, go stream, act branch, go yard, go mill,
-- use sack, hopper, act lever, act flour (you need a bag), go loft, act bag,
-- go mill, use bag, flour, go yard, go main (back to the lane, and the end).
narvel_version "1.6.3"

game.act = "Nothing happens."
game.inv = "You turn it over in your hands."
game.use = "That does not help."

------------------------------------------------------------------------
-- The lane

main = room {
	nam = "Lane",
	dsc = "A muddy lane ends at a broken gate. Beyond it stands the old mill, dark against the sky.",
	way = { "yard" },
	obj = { "sack", "martha" },
	-- Coming home with the flour ends the game: the walk goes on to the dawn.
	enter = function()
		if have "flourbag" then
			walk "dawn"
		end
	end,
}

sack = obj {
	nam = "sack",
	dsc = "A {sack} of grain leans against the gate.",
	tak = "You heave the sack of grain onto your shoulder.",
	inv = "Enough grain for the whole village's bread.",
}

martha = obj {
	nam = "martha",
	dsc = "Old {Martha} sits on the milestone.",
	act = function()
		walk "talk"
	end,
}

talk = dlg {
	nam = "Martha",
	dsc = "Old Martha leans on her stick and squints at you.",
	phr = {
		{ "Whose mill is this?", "My husband's, rest him. Nobody has ground a grain there since the storm." },
		{ "May I grind my grain there?", "Help yourself, dear. The key is under the bucket by the door." },
		{ "Why is it silent?", "A branch came down in the storm and jammed the wheel. Pull it out of the stream." },
		{ always = true, "Goodbye.", "Off you go, then. Mind the ladder in the loft.", function() back() end },
	},
}

------------------------------------------------------------------------
-- The yard

yard = room {
	nam = "Yard",
	dsc = "A yard of weeds and puddles. The mill's wall rises on one side; behind it you hear the stream.",
	way = { "main", "stream", "mill" },
	obj = { "door", "bucket", "key" },
}

door = obj {
	nam = "door",
	_locked = true,
	dsc = function(s)
		if s._locked then
			return "The mill's {door} is shut."
		end
		return "The mill's {door} stands open."
	end,
	act = function(s)
		if s._locked then
			return "The door is locked."
		end
		return "The door stands open."
	end,
	used = function(s, w)
		if w == key and s._locked then
			s._locked = false
			return "The key turns with a screech. The door swings open."
		end
	end,
}

bucket = obj {
	nam = "bucket",
	dsc = "An upturned {bucket} lies by the door.",
	act = function()
		if key:disabled() then
			key:enable()
			return "You lift the bucket. There is a key underneath!"
		end
		return "Nothing else under the bucket."
	end,
}

key = obj {
	nam = "key",
	dsc = "A rusty {key} lies in the mud.",
	tak = "You pick up the key.",
	inv = "A big rusty key.",
}:disable()

------------------------------------------------------------------------
-- The stream and the wheel

stream = room {
	nam = "Stream",
	dsc = "The mill race runs fast and brown behind the mill.",
	way = { "yard" },
	obj = { "wheel", "branch" },
}

wheel = obj {
	nam = "wheel",
	_turning = false,
	dsc = function(s)
		if s._turning then
			return "The great {wheel} turns in the water."
		end
		return "The great {wheel} stands still."
	end,
	act = function(s)
		if s._turning then
			return "The paddles slap the water, one after another."
		end
		return "It will not move. Something jams it."
	end,
	-- Once free, the wheel is heard from the stream and the mill.
	life = function()
		if here() == stream or here() == mill then
			return "The wheel creaks round and round."
		end
	end,
}

branch = obj {
	nam = "branch",
	dsc = "A thick {branch} is wedged between the paddles.",
	act = function()
		remove(branch)
		wheel._turning = true
		lifeon(wheel)
		return "You haul the branch out and throw it on the bank. Slowly, the wheel begins to turn."
	end,
}

------------------------------------------------------------------------
-- Inside the mill

mill = room {
	nam = "Mill",
	dsc = "Dust hangs in the air between the millstones. A ladder leads up to the loft.",
	way = { "yard", "loft" },
	obj = { "hopper", "lever", "flour" },
	-- The locked way: the door must be open to get in.
	enter = function()
		if door._locked then
			return "The door is locked.", false
		end
	end,
}

hopper = obj {
	nam = "hopper",
	_full = false,
	dsc = function(s)
		if s._full then
			return "The {hopper} above the stones is full of grain."
		end
		return "An empty wooden {hopper} sits above the stones."
	end,
	act = "A funnel of wood that feeds the millstones.",
	used = function(s, w)
		if w == sack then
			remove(sack, me())
			s._full = true
			return "You pour the grain into the hopper."
		end
	end,
}

lever = obj {
	nam = "lever",
	dsc = "An iron {lever} sticks out of the floor.",
	act = function()
		if not wheel._turning then
			return "You pull the lever. Nothing moves: the wheel outside is still."
		end
		if not hopper._full then
			return "The stones grind round on nothing. You push the lever back."
		end
		if not flour:disabled() then
			return "The stones have ground all the grain."
		end
		hopper._full = false
		flour:enable()
		return "The millstones rumble. Flour pours out onto the floor!"
	end,
}

flour = obj {
	nam = "flour",
	dsc = "A heap of fresh {flour} lies by the stones.",
	-- Flour is carried away in a bag, nothing else.
	act = function()
		if not have "bag" then
			return "You scoop up a handful; it runs through your fingers. You need something to carry it in."
		end
		remove(flour)
		replace(bag, flourbag, me())
		return "You fill the bag with flour."
	end,
	used = function(s, w)
		if w == bag then
			remove(flour)
			replace(bag, flourbag, me())
			return "You fill the bag with flour."
		end
	end,
}:disable()

------------------------------------------------------------------------
-- The loft

loft = room {
	nam = "Loft",
	dsc = "Under the rafters the miller kept his things.",
	way = { "mill" },
	obj = { "bag" },
	entered = function()
		if visits() == 0 then
			return "The ladder creaks under you, but holds."
		end
	end,
}

bag = obj {
	nam = "bag",
	dsc = "An empty flour {bag} hangs from a nail.",
	tak = "You take the bag.",
	inv = "An empty flour bag.",
}

flourbag = obj {
	nam = "flour bag",
	inv = "A bag full of fresh flour. The baker will be pleased.",
}

------------------------------------------------------------------------
-- The end

dawn = room {
	nam = "Dawn",
	dsc = "The sun comes up over the village as you put the bag of flour on the baker's table. "
		.. "Soon the whole lane smells of bread.^^THE END",
	entered = function()
		lifeoff(wheel)
	end,
}
