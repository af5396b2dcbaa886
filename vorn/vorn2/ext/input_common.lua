-- What the vorn2 input modules (kbd, click, finger, events, timer, input)
-- share: their method of the object `input`, wrapped again at every init
-- (the bridge makes a fresh `input` each time); the command word each one
-- answers through the game's `action`, which every word that names nothing
-- in the room reaches; the handler of the room, else of the game.
local vorn = vorn
local type, tostring, tonumber, select, rawget = type, tostring, tonumber, select, rawget
local floor = math.floor

local common = {}

-- Whole numbers as digits on every Lua (5.4 would write 10.0).
function common.text(v)
	if type(v) == "number" and v == floor(v) and v > -1e15 and v < 1e15 then
		return string.format("%d", v)
	end
	return tostring(v)
end

-- A value of a command: a number where it reads as one.
function common.number(v)
	local n = tonumber(v)
	if n ~= nil then
		return n
	end
	return v
end

-- The pressed flag of a command: true only for "true".
function common.pressed(v)
	return v == true or v == "true"
end

-- Wraps the method `name` of `input` at every init. `handle` gets the
-- method that was there before (a function that gives nothing when there
-- was none) and the event's values; the host calls the method as a
-- method, a game may call it plainly.
function common.on_input(name, handle)
	vorn.module_init(function()
		local receiver = rawget(_G, "input")
		if type(receiver) ~= "table" then
			return
		end
		local previous = receiver[name]
		local function before(...)
			if type(previous) == "function" then
				return previous(receiver, ...)
			end
		end
		receiver[name] = function(...)
			if select("#", ...) > 0 and (...) == receiver then
				return handle(before, select(2, ...))
			end
			return handle(before, ...)
		end
	end)
end

-- Answers the command `word` (which names nothing in any room, so it ends
-- up in the game's `action`) with react(...), the command's values; every
-- other word goes to the `action` that was there before.
function common.on_word(word, react)
	game.action = vorn.hook(game.action, function(previous, self, w, ...)
		if w == word then
			return react(...)
		end
		return previous(self, w, ...)
	end)
end

-- The object whose handler `name` answers an event: the current room when
-- it has one, else the game when it has one.
function common.scene_holder(name)
	local room = vorn.here()
	if type(room) == "table" and room[name] ~= nil then
		return room
	end
	if type(game) == "table" and game[name] ~= nil then
		return game
	end
end

-- No answer to an event: below level 1.3.5 an action that shows the
-- screen again; from it on, nothing (the command did nothing).
function common.no_answer()
	if not vorn.api_atleast(1, 3, 5) then
		return nil, true
	end
end

-- The handler of the room, else of the game, with the values; no answer
-- as above when neither has one or it answers nothing.
function common.to_scene(name, ...)
	local holder = common.scene_holder(name)
	if not holder then
		return common.no_answer()
	end
	local a, s = vorn.call(holder, name, ...)
	if a == nil and s == nil then
		return common.no_answer()
	end
	return a, s
end

return common
