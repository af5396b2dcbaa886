-- The tutorial's lessons, made in the language of one lesson file: each
-- main-<code>.lua runs this file and hands what it returns its texts (with
-- their markup) and the names of its ways to the next lesson.
--
-- Lessons 1 to 4 each set the player a task; the lesson room's life handler
-- watches for it and, once it is done, puts a way with the link "Next" into
-- the room. Lessons 5 and 6 teach moving: only the way forward lets the
-- player leave.
return function(t)
	game.act = t.act
	game.inv = t.inv
	game.use = t.use
	game.pic = "narvel.png"

	set_music "narvel.ogg"

	paper = obj {
		nam = t.paper_nam,
		dsc = t.paper_dsc,
		tak = t.paper_tak,
		var { seen = false, haswriting = false },
		inv = function(s)
			if here() == r2 then
				s.seen = true
			end
			if not s.haswriting then
				return t.paper_blank
			end
			p(t.paper_written)
		end,
		used = function(s, w)
			if w == pencil and here() == r4 then
				s.haswriting = true
				p(t.paper_write)
			end
		end,
	}

	pencil = obj {
		nam = t.pencil_nam,
		dsc = t.pencil_dsc,
		tak = t.pencil_tak,
		var { seen = false },
		inv = function(s)
			if here() == r2 then
				s.seen = true
			end
			p(t.pencil_look)
		end,
	}

	apple = obj {
		nam = t.apple_nam,
		dsc = t.apple_dsc,
		tak = t.apple_tak,
		inv = function(s)
			if here() == r4 then
				remove(s, me())
				return t.apple_eat
			end
			p(t.apple_look)
		end,
	}

	desk = obj {
		nam = t.desk_nam,
		dsc = t.desk_dsc,
		var { seen = false, haswriting = false },
		act = function(s)
			if s.haswriting then
				s.seen = true
				return t.desk_written
			end
			return t.desk_look
		end,
		used = function(s, w)
			if w == pencil and not s.haswriting then
				s.haswriting = true
				return t.desk_write
			end
		end,
		obj = { "apple" },
	}

	-- The way to the next lesson, put into the room once its task is done.
	local function next_lesson(name, to, text)
		put(vway(name, text, to))
	end

	main = room {
		nam = t.main_nam,
		dsc = t.main_dsc,
		obj = { vobj(t.main_next_nam, t.main_next) },
		act = function(s, w)
			walk(r1)
		end,
	}

	r1 = room {
		nam = t.r1_nam,
		dsc = t.r1_dsc,
		obj = { "paper", "pencil" },
		enter = function(s)
			lifeon(s)
		end,
		life = function(s)
			if have(paper) and have(pencil) then
				next_lesson(t.r1_next_nam, "r2", t.r1_done)
				lifeoff(s)
			end
		end,
	}

	r2 = room {
		nam = t.r2_nam,
		dsc = t.r2_dsc,
		enter = function(s)
			lifeon(s)
		end,
		life = function(s)
			if paper.seen and pencil.seen then
				next_lesson(t.r2_next_nam, "r3", t.r2_done)
				lifeoff(s)
			end
		end,
	}

	r3 = room {
		nam = t.r3_nam,
		dsc = t.r3_dsc,
		obj = { "desk" },
		enter = function(s)
			lifeon(s)
		end,
		life = function(s)
			if desk.seen and have(apple) then
				next_lesson(t.r3_next_nam, "r4", t.r3_done)
				lifeoff(s)
			end
		end,
	}

	r4 = room {
		nam = t.r4_nam,
		dsc = t.r4_dsc,
		enter = function(s)
			lifeon(s)
		end,
		life = function(s)
			if paper.haswriting and not have(apple) then
				next_lesson(t.r4_next_nam, "r5", t.r4_done)
				lifeoff(s)
			end
		end,
	}

	r5 = room {
		nam = t.r5_nam,
		dsc = t.r5_dsc,
		way = { "r1", "r2", "r3", "r4", "r6" },
		exit = function(s, to)
			if to ~= r6 then
				p(t.r5_refused)
				return false
			end
		end,
	}

	r6 = room {
		nam = t.r6_nam,
		dsc = t.r6_dsc,
		way = { "r1", "r2", "r3", "r4", "r5", "theend" },
		exit = function(s, to)
			if to ~= theend then
				p(t.r6_refused)
				return false
			end
		end,
	}

	theend = room {
		nam = t.theend_nam,
		dsc = t.theend_dsc,
		obj = { vway("keys", t.theend_keys, "help") },
	}

	help = room {
		nam = t.help_nam,
		dsc = t.help_dsc,
		obj = { vway("cmdline", t.help_cmdline, "help2") },
	}

	help2 = room {
		nam = t.help2_nam,
		dsc = t.help2_dsc,
		obj = { vway("keys", t.help2_keys, "help") },
	}
end
