-- The same rough handling for a vorn2 game: escapes in text, names with
-- blanks, a use, and an ending with nothing to do.
narvel_version "1.6.3"

game.act = "Nothing happens."
game.use = "That does not help."

main = room {
	nam = "Workshop",
	dsc = "Tools hang on the wall.",
	way = { "storeroom", "outside" },
	obj = { "radio", "hammer", "nail" },
}

radio = obj {
	nam = "radio",
	dsc = "A {radio} hisses.",
	act = "The radio says: \27[31mRED\27[0m\7 \27]0;pwned\7",
}

hammer = obj {
	nam = "hammer",
	dsc = "A {hammer} lies on the bench.",
	tak = "You take the hammer.",
}

nail = obj {
	nam = "nail",
	dsc = "A {nail} sticks out of the bench.",
	used = function(s, w)
		if w == hammer then
			return "You drive the nail in."
		end
	end,
}

storeroom = room {
	nam = "Store room",
	dsc = "Shelves of boxes.",
	way = { "main" },
}

outside = room {
	nam = "Outside",
	dsc = "You step out into the sun. THE END",
}
