-- Boot script of both runtime generations. The host runs it with a table of
-- folders and the generation ({ vorn = ..., game = ..., main = "main3.lua",
-- generation = "vorn3" }, or "main.lua" and "vorn2") after defining its
-- native functions; it answers the driver table that every front-end uses.
-- The host calls each driver function in a protected call.
local config = ...

-- Taken before any game code or bridge file can wrap them.
local open, rawget, type, select, tostring = io.open, rawget, type, select, tostring
local xpcall = xpcall
local sub, gsub = string.sub, string.gsub
-- The host's loader: source text only, on every Lua. The runtime's own
-- loaders (saves, snapshots, the sandbox) take it from the same global before
-- any game code runs.
local compile = narvel_compile

local core_dir = config.vorn .. "/" .. config.generation
local bridge_files = { "gui", "paths", "sound", "sprites", "timer" }

-- The queries asked after every command, in this order. Fading and sound come
-- before the panels: building the ways and inventory panels runs commands,
-- and every command clears the fade request and, after a step, the sound.
local status_queries = {
	{ "fading", "get_fading" },
	{ "sound", "get_sound" },
	{ "music", "get_music" },
	{ "music_fading", "get_music_fading" },
	{ "menu", "get_menu" },
	{ "restart", "get_restart" },
	{ "autosave", "get_autosave" },
	{ "title", "get_title" },
	{ "picture", "get_picture" },
	{ "ways", "get_ways" },
	{ "inv", "get_inv" },
}

local function global(name)
	return rawget(_G, name)
end

local function exists(path)
	local f = open(path, "r")
	if f then
		f:close()
		return true
	end
	return false
end

local function pack(...)
	return { n = select("#", ...), ... }
end

local unpack = unpack or table.unpack

-- Calls without tail calls, so that errors raised at level 2 by the runtime
-- still name a line.
local function results(t)
	return unpack(t, 1, t.n)
end

-- Compiles a file as source text only: a precompiled chunk shipped with a game
-- could crash the interpreter or step outside it. A UTF-8 byte-order mark and
-- a leading "#" line are kept out as the stand-alone interpreter does, the
-- line break staying, so that line numbers stay right.
local function load_text_file(path)
	local f, why = open(path, "rb")
	if not f then
		error("cannot open " .. tostring(path) .. ": " .. tostring(why), 0)
	end
	local source = f:read("*a") or ""
	f:close()
	if sub(source, 1, 3) == "\239\187\191" then
		source = sub(source, 4)
	end
	if sub(source, 1, 1) == "\27" then
		error(tostring(path) .. ": a precompiled chunk is not loaded, only source text", 0)
	end
	if sub(source, 1, 1) == "#" then
		source = gsub(source, "^[^\n]*", "", 1)
	end
	local chunk, message = compile(source, "@" .. path)
	if not chunk then
		error(message, 0)
	end
	return chunk
end

local function run_file(path)
	local chunk = load_text_file(path)
	chunk()
end

local function set_search_path()
	package.path = core_dir .. "/?.lua;" .. core_dir .. "/ext/?.lua;" .. config.game .. "/?.lua"
end

local function load_runtime()
	run_file(core_dir .. "/vorn.lua")
	if type(global("vorn")) ~= "table" then
		error("the " .. config.generation .. " core (" .. core_dir .. "/vorn.lua) defined no namespace `vorn`", 0)
	end
	for _, name in ipairs(bridge_files) do
		local file = core_dir .. "/ext/" .. name .. ".lua"
		if exists(file) then
			run_file(file)
		end
	end
end

-- The world's initialisation differs between the generations.
local init_world = {
	vorn3 = function(vorn) vorn("game"):__ini() end,
	-- ini answers the game's introduction; the first "look" shows the scene.
	vorn2 = function() global("game"):ini() end,
}

local driver = {}

-- Loads the runtime and the game in the order the runtime expects, then
-- answers the first "look".
-- The game's main file, compiled ahead of the start, so that a host can tell
-- a game that cannot run at all (it does not compile) from one that fails
-- while it runs; the start then runs this chunk.
local main_chunk

function driver.compile_main()
	main_chunk = load_text_file(config.main)
end

function driver.start()
	set_search_path()
	load_runtime()
	local vorn = global("vorn")
	vorn:init()
	local chunk = main_chunk or load_text_file(config.main)
	main_chunk = nil
	chunk()
	init_world[config.generation](vorn)
	return driver.cmd("look")
end

-- Ends the world when the session ends, as a restart or a load would, so
-- that the game's done hooks run (preferences are stored there, for one).
function driver.done()
	local vorn = global("vorn")
	if type(vorn) == "table" and type(vorn.done) == "function" then
		vorn:done()
	end
end

function driver.cmd(text)
	local iface = global("iface")
	return results(pack(iface:cmd(text)))
end

-- The scene as a look shows it (the room's description, then what is in
-- it), formatted for the host, but without a step of the game: players show
-- it after a load. Nothing while there is no room.
local scene_of = {
	vorn3 = function(vorn)
		local pl = type(vorn.me) == "function" and vorn.me()
		local r = pl and pl:where()
		if not r then
			return
		end
		local function formatted()
			local parts = {}
			for _, t in ipairs { (r:scene()) or false, (r:display()) or false } do
				if type(t) == "string" and t ~= "" then
					parts[#parts + 1] = t
				end
			end
			if #parts > 0 then
				return global("iface"):fmt(table.concat(parts, vorn.scene_delim or "^^"), true)
			end
		end
		-- Links are made for the command that runs: as for a look, not for
		-- the last query (inventory links are "use" links).
		local running = vorn.cmd
		vorn.cmd = { "look" }
		local ok, text = pcall(formatted)
		vorn.cmd = running
		if not ok then
			error(text, 0)
		end
		return text
	end,
	vorn2 = function(vorn)
		local r = type(vorn.here) == "function" and vorn.here()
		if not r then
			return
		end
		local text = vorn.par(vorn.scene_delim, r:scene(), r:look())
		if type(text) ~= "string" then
			return
		end
		return vorn.fmt(text .. "^")
	end,
}

function driver.scene()
	return scene_of[config.generation](global("vorn"))
end

-- A raw event; answers the command text it turned into, if any.
function driver.input(kind, ...)
	local iface = global("iface")
	if type(iface) ~= "table" or type(iface.input) ~= "function" then
		return nil
	end
	return results(pack(iface:input(kind, ...)))
end

-- One timer tick; answers the command text to run, if any.
function driver.tick()
	local vorn = global("vorn")
	if type(vorn) ~= "table" or type(vorn.timer) ~= "function" then
		return nil
	end
	return results(pack(vorn:timer()))
end

-- Calls the member `name` of the global `narvel` as a method; a missing
-- `narvel` or member answers no value at all, a member that is no function
-- its value.
function driver.query(name, ...)
	local narvel = global("narvel")
	if type(narvel) ~= "table" then
		return
	end
	local member = narvel[name]
	if member == nil then
		return
	end
	if type(member) ~= "function" then
		return member
	end
	return results(pack(member(narvel, ...)))
end

local function error_text(e)
	return tostring(e)
end

-- Where `status` writes: one flat list, so that a query costs no table of
-- its own. For each query its name, false or the message of its error, the
-- number of its values, then the values.
local answers, count
-- The query that `ask_current` runs and the name of its entry: one function
-- made once, not a closure per query and command (xpcall of Lua 5.1 passes
-- no arguments).
local current_query, current_key

local function keep(...)
	local n = select("#", ...)
	answers[count + 1] = current_key
	answers[count + 2] = false
	answers[count + 3] = n
	for i = 1, n do
		answers[count + 3 + i] = (select(i, ...))
	end
	count = count + 3 + n
end

-- As driver.query does; the member is not called as a tail call, so that
-- errors raised at level 2 by the runtime still name a line.
local function ask_current()
	local narvel = global("narvel")
	if type(narvel) ~= "table" then
		return keep()
	end
	local member = narvel[current_query]
	if member == nil then
		return keep()
	end
	if type(member) ~= "function" then
		return keep(member)
	end
	return keep(member(narvel))
end

-- Asks the member `name`; its entry is known by `key`.
local function ask(name, key)
	current_query, current_key = name, key
	local ok, why = xpcall(ask_current, error_text)
	current_query, current_key = nil, nil
	if not ok then
		answers[count + 1] = key
		answers[count + 2] = why
		answers[count + 3] = 0
		count = count + 3
	end
end

-- Every after-command query, then the warnings the command left (the entry
-- "take_warnings"), in one call: the flat list above, its length as `n`.
function driver.status()
	answers, count = {}, 0
	for i = 1, #status_queries do
		local q = status_queries[i]
		ask(q[2], q[1])
	end
	ask("take_warnings", "take_warnings")
	local list = answers
	list.n = count
	answers = nil
	return list
end

return driver
