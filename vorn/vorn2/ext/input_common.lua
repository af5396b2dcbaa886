-- What the vorn2 input modules (kbd, click, finger, events, timer, input)
-- share: their method of the object `input`, wrapped again at every init
-- (the bridge makes a fresh `input` each time); the command word each one
-- answers through the game's `action`, which every word that names nothing
-- in the room reaches; the handler of the room, else of the game.
local vorn = vorn
local type, tostring, tonumber, select, rawget, next = type, tostring, tonumber, select, rawget, next
local floor = math.floor

local common = {}

local function pack(...)
	return { n = select("#", ...), ... }
end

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

-- Keeps `member` of the game wrapped by f(previous, self, ...), also when
-- the game sets that member anew after the module was loaded (in its main
-- file or its init): before every command the wrapper is put back around
-- whatever the member holds then. A wrapper reached again through its own
-- previous handler (a game that wrapped it in turn) passes the call on.
function common.keep_wrapped(member, f)
	local installed
	local active = false
	local unpack = vorn.unpack
	local function run(previous, ...)
		if active then
			return previous(...)
		end
		active = true
		local r = pack(vorn.pcall(f, previous, ...))
		active = false
		if not r[1] then
			error(r[2], 0)
		end
		return unpack(r, 2, r.n)
	end
	local function install()
		if type(game) ~= "table" or (installed ~= nil and game[member] == installed) then
			return
		end
		installed = vorn.hook(game[member], run)
		game[member] = installed
	end
	install()
	vorn.module_cmd(function()
		install()
	end)
end

-- The command words of the modules: each names nothing in any room, so it
-- ends up in the game's `action`, where react(...) answers it with the
-- command's values; every other word goes to the game's own `action`.
local words = {}

function common.on_word(word, react)
	if next(words) == nil then
		common.keep_wrapped("action", function(previous, self, w, ...)
			local f = words[w]
			if f then
				return f(...)
			end
			return previous(self, w, ...)
		end)
	end
	words[word] = react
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
