-- The debugger: a command console inside the game window. F7 (or ctrl-d)
-- toggles it; while it is on, the game's own commands are held back and typed
-- lines run as debugger commands that inspect and change the world.
--
-- `@dbg` (plain fields, never saved): on, input, cursor, output, hint,
-- history, history_pos, key_shift, key_ctrl, key_alt, kbd_alt_xlat, saved
-- (what the console changed when it opened), commands (the command tree),
-- layout_main, layout_alt, lang. Commands: "@dbg toggle", "@dbg key NAME".
-- Also takes over `dprint` (global and namespace) so debug lines reach the
-- console.
--
-- This file is the console: the object, opening and closing, the screen, the
-- command tree with its completion, running a line, the hooks. The commands
-- that inspect the world are dbg/inspect.lua; editing the line, the keyboard
-- layouts and the keys are dbg/keyboard.lua.
local std = vorn
local keyboard = require 'dbg.keyboard'

local tostring, type, ipairs, select = tostring, type, ipairs, select
local concat = table.concat
local stderr = io.stderr

local BANNER = 'NARVEL dbg 0.1\n'
	.. 'Written by the narvel team.\n'
	.. 'Type "help" to see help\n'

-- The world verbs the console runs, as the standard library made them
-- (a game may replace the globals later).
local VERBS = {}
for _, name in ipairs { 'take', 'drop', 'remove', 'enable', 'disable', 'walk' } do
	VERBS[name] = rawget(_G, name)
end

local dbg -- the object, made below

local function iface()
	return std.objects['@iface']
end

-- Answers go to the host formatted again.
local function raw_off()
	if iface():raw_mode() then iface():raw_mode(false) end
end

local function out(...)
	dbg.output = dbg.output .. concat({ ... })
end

local inspect = require 'dbg.inspect' (out)
local system, world, quiet = inspect.system, inspect.world, inspect.quiet
local verb_argument, is_room, registered_objects = inspect.verb_argument, inspect.is_room, inspect.registered_objects

local keys -- the keyboard, made with the object

-- A position inside the runtime says nothing to the author; positions in
-- the game's files and in typed code stay.
local function runtime_chunk(chunk)
	return chunk:find('boot[/\\]vorn3%.lua$') or chunk:find('vorn[/\\]vorn3[/\\]')
end

-- The message of a caught error, as text.
local function message(e)
	if type(e) ~= 'string' then return tostring(e) end
	local chunk, rest = e:match('^(.-):%d+: (.*)$')
	if chunk and runtime_chunk(chunk) then return rest end
	return e
end

------------------------------------------------------------------------
-- Debug output

local function console_dprint(...)
	local parts = {}
	for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
	local line = concat(parts, ' ')
	if dbg then out('dbg> ', line, '\n') end
	stderr:write(line, '\n')
	stderr:flush()
end

------------------------------------------------------------------------
-- Commands

local function clear()
	dbg.output = ''
	dbg.hint = ''
end

local HELP = [[
Keys:
  tab: completes the word
  up, down: browse the history
  ctrl-l: clears the screen
  f7, ctrl-d, ctrl-q: leave the console
Useful commands:
  show obj *: every object
  show room *: every room
  find obj TEXT: objects whose name holds TEXT
  find dsc TEXT: objects whose description holds TEXT
  show obj NAME: the object in full
  show room NAME: that room and its objects
  show room: the current room and its objects
  walk NAME: go to that room
  dump EXPR: the value of a Lua expression
  eval CODE: runs Lua code
  take, drop, remove, enable, disable NAME: change an object
  quit: back to the game
]]

local function help()
	out(HELP)
end

------------------------------------------------------------------------
-- Opening and closing the console

local HIDDEN_QUERIES = { 'get_picture', 'get_fading', 'get_title', 'get_ways' }

local function nothing() end

local function theme_var(...)
	local f = rawget(_G, 'narvel_theme_var')
	if f then return f(...) end
end

local function set_theme(saved, name, value)
	saved.theme[#saved.theme + 1] = { name = name, value = theme_var(name) }
	theme_var(name, tostring(value))
end

local function console_theme(saved)
	set_theme(saved, 'scr.gfx.mode', 'embedded')
	set_theme(saved, 'scr.gfx.bg', '')
	set_theme(saved, 'scr.col.bg', 'white')
	set_theme(saved, 'win.col.fg', 'black')
	set_theme(saved, 'inv.mode', 'disabled')
	local w, h = tonumber(theme_var 'scr.w'), tonumber(theme_var 'scr.h')
	if not (w and h) then return end
	local xpad = w > 320 and 16 or 0
	local ypad = h > 320 and 16 or 0
	set_theme(saved, 'win.x', xpad)
	set_theme(saved, 'win.y', ypad)
	set_theme(saved, 'win.w', math.floor(w - xpad))
	set_theme(saved, 'win.h', math.floor(h - ypad))
	set_theme(saved, 'menu.button.x', math.floor(w))
	set_theme(saved, 'menu.button.y', math.floor(h))
	set_theme(saved, 'win.fnt.size', 16)
	set_theme(saved, 'win.scroll.mode', 3)
end

-- Raw fields, so the game's saves never see the console's stand-ins.
local function hide_queries(saved)
	local narvel = system '@narvel'
	if not narvel then return end
	for _, name in ipairs(HIDDEN_QUERIES) do
		saved.queries[name] = rawget(narvel, name)
		rawset(narvel, name, nothing)
	end
end

local function restore_queries(saved)
	local narvel = system '@narvel'
	if not narvel then return end
	for _, name in ipairs(HIDDEN_QUERIES) do
		rawset(narvel, name, saved.queries[name])
	end
end

local function stop_timer(saved)
	local timer = system '@timer'
	if not timer then return end
	saved.timer = quiet(timer.get, timer) or 0
	if saved.timer ~= 0 then timer:stop() end
end

local function stop_render(saved)
	local sprite = system '@sprite'
	if sprite and type(sprite.render_callback) == 'function' then
		saved.render = sprite:render_callback()
	end
end

local function open()
	local g = world()
	local saved = { theme = {}, queries = {} }
	hide_queries(saved)
	stop_render(saved)
	stop_timer(saved)
	saved.debug_input, saved.debug_output = std.debug_input, std.debug_output
	saved.debug_xref = std.debug_xref
	std.debug_input, std.debug_output, std.debug_xref = false, false, false
	saved.lastdisp = g and g:lastdisp()
	saved.nostrict = std.nostrict
	console_theme(saved)
	std.nostrict = true
	iface():raw_mode(true)
	dbg.saved = saved
	dbg.on = true
end

-- When the game ends, the timer and the sprites stop themselves; bringing
-- them back then would outlive the game.
local function close(ending)
	local saved = dbg.saved or { theme = {}, queries = {} }
	for i = #saved.theme, 1, -1 do
		local t = saved.theme[i]
		theme_var(t.name, t.value or '')
	end
	std.debug_input, std.debug_output = saved.debug_input, saved.debug_output
	std.debug_xref = saved.debug_xref
	std.nostrict = saved.nostrict
	restore_queries(saved)
	local sprite = system '@sprite'
	if not ending and saved.render ~= nil and sprite then sprite:render_callback(saved.render) end
	raw_off()
	local timer = system '@timer'
	if not ending and timer and (saved.timer or 0) ~= 0 then timer:set(saved.timer) end
	local g = world()
	if g and saved.lastdisp ~= nil then g:lastdisp(saved.lastdisp) end
	dbg.saved = false
	dbg.on = false
end

------------------------------------------------------------------------
-- Showing the console

local function nb(run)
	return iface():nb(run)
end

-- A backslash goes with the brackets: just before a tag it would escape
-- the tag's "<".
local function escape_output(text)
	return (text:gsub('[<>\\]+', nb):gsub('[ \t]+', nb))
end

-- Typed text may hold angle brackets, which would open tags, and backslashes.
local function escape_brackets(text)
	return (text:gsub('[<>\\]+', nb))
end

local function console_text()
	local ui = iface()
	local before = dbg.input:sub(1, dbg.cursor - 1)
	local after = dbg.input:sub(dbg.cursor)
	return concat {
		escape_output(dbg.output),
		ui:bold(dbg.kbd_alt_xlat and '&' or ' '),
		ui:bold('$ ' .. escape_brackets(before) .. '|' .. escape_brackets(after)),
		'\n',
		dbg.hint == '' and '?' or escape_brackets(dbg.hint),
		'\n',
		ui:anchor(),
	}
end

local function show()
	std.abort()
	return console_text(), true
end

------------------------------------------------------------------------
-- Running a change

-- A change that worked closes the console: a walk shows the new scene, any
-- other change the scene as it was before the console opened.
local function change(verb, ...)
	local ok, e = pcall(verb, ...)
	if not ok then
		out(message(e), '\n')
		return
	end
	close()
	local me = std.me()
	if me and me:moved() then return nil, true end
	return std.nop()
end

local function verb_command(name)
	return function(param)
		return change(VERBS[name], verb_argument(param))
	end
end

-- The walk takes any object, but a player standing in one that is no room
-- has no scene to show: every later command would fail.
local function walk_command(param)
	local target = verb_argument(param)
	local o = std.objects[target]
	if std.is_obj(o) and not is_room(o) then
		out('It is not the room.\n')
		return
	end
	return change(VERBS.walk, target, false)
end

local function quit()
	close()
	return std.nop()
end

------------------------------------------------------------------------
-- The command tree: a node has `nam` and either `act` or child nodes.

local COMMANDS = {
	{ nam = 'quit', act = quit },
	{ nam = 'find',
		{ nam = 'obj', act = inspect.find_obj },
		{ nam = 'dsc', act = inspect.find_dsc },
	},
	{ nam = 'show',
		{ nam = 'obj', act = inspect.show_obj },
		{ nam = 'inv', act = inspect.show_inv },
		{ nam = 'room', act = inspect.show_room },
		{ nam = 'declare', act = function(p) inspect.show_declarations(p ~= '*' and 'declare' or nil) end },
		{ nam = 'global', act = function() inspect.show_declarations 'global' end },
		{ nam = 'const', act = function() inspect.show_declarations 'const' end },
	},
	{ nam = 'take', act = verb_command 'take' },
	{ nam = 'drop', act = verb_command 'drop' },
	{ nam = 'remove', act = verb_command 'remove' },
	{ nam = 'enable', act = verb_command 'enable' },
	{ nam = 'disable', act = verb_command 'disable' },
	{ nam = 'dump', act = inspect.dump_expression },
	{ nam = 'eval', act = inspect.eval_code },
	{ nam = 'walk', act = walk_command },
	{ nam = 'clear', act = clear },
	{ nam = 'help', act = help },
}

local function words_of(line)
	local words = {}
	for w in line:gmatch('[^ ]+') do words[#words + 1] = w end
	return words
end

local function child(node, name)
	for _, c in ipairs(node) do
		if c.nam == name then return c end
	end
end

-- The node the line leads to and the parameter left over.
local function match(line)
	local words = words_of(line)
	local node, i = dbg.commands, 1
	while words[i] do
		local c = child(node, words[i])
		if not c then break end
		node, i = c, i + 1
	end
	if i == 1 then return node, line end
	return node, concat(words, ' ', i)
end

local function starts(text, prefix)
	return text:sub(1, #prefix) == prefix
end

local function candidates(node, param)
	local found = {}
	if node[1] then
		for _, c in ipairs(node) do
			if starts(c.nam, param) then found[#found + 1] = c.nam end
		end
		return found
	end
	if param == '' then return found end
	for _, o in ipairs(registered_objects()) do
		local name = tostring(o.nam)
		if name ~= param and starts(name, param) then found[#found + 1] = name end
	end
	return found
end

-- Completes the line when editing is allowed; the hint shows what is left.
local function complete(edit, depth)
	depth = depth or 0
	local node, param = match(dbg.input)
	local found = candidates(node, param)
	if #found == 0 then
		dbg.hint = ''
		return
	end
	local line = dbg.input
	if #found == 1 and edit and depth < 16 and (param == '' or line:sub(-#param) == param) then
		dbg.input = line:sub(1, #line - #param) .. found[1] .. ' '
		dbg.cursor = #dbg.input + 1
		return complete(edit, depth + 1)
	end
	dbg.hint = concat(found, ' ') .. ' '
end

local function remember(line)
	local h = dbg.history
	if h[#h] ~= line then h[#h + 1] = line end
	dbg.history_pos = 0
end

-- Runs the typed line; errors of what it runs are printed, never raised.
local function run_line()
	local line = dbg.input
	local node, param = match(line)
	if not node.act then
		complete(true)
		return
	end
	remember(line)
	out('$ ', line, '\n')
	dbg.input, dbg.cursor, dbg.hint = '', 1, ''
	local ok, r, v = pcall(node.act, param)
	if not ok then
		out(message(r), '\n')
		return
	end
	return r, v
end

local function key_command(name)
	if name == 'return' and not (dbg.key_ctrl or dbg.key_alt) then
		local r, v = run_line()
		if r ~= nil or v ~= nil then return r, v end
		-- Typed code that restarted the game closed the console on the way.
		if not dbg.on then return nil, true end
	elseif not keys.edit(name) then
		return nil, false
	end
	complete(false)
	return show()
end

------------------------------------------------------------------------
-- The object and its hooks

dbg = std.obj {
	nam = '@dbg',
	pri = 16384,
	{
		on = false,
		input = '',
		cursor = 1,
		output = BANNER,
		hint = '',
		history = {},
		history_pos = 0,
		key_shift = false,
		key_ctrl = false,
		key_alt = false,
		kbd_alt_xlat = false,
		saved = false,
		commands = COMMANDS,
		layout_main = keyboard.MAIN_LAYOUT,
		layout_alt = false,
		lang = false,
	},
}

keys = keyboard.new(dbg, {
	complete = complete,
	clear = clear,
	utf8_codepage = inspect.utf8_codepage,
	starts = starts,
	system = system,
})

std.dprint = std.both(console_dprint)
rawset(_G, 'dprint', std.dprint)

-- A save while the console is on (the host's save on quit, say) would be
-- lost if it got no reaction; it writes the game as it stood before the
-- console opened, and the console stays.
local function save_under_console(words)
	close()
	local ok, e = pcall(std.__cmd_words.save, world(), words)
	open()
	if not ok then out(message(e), '\n') end
	return show()
end

local function toggle()
	if dbg.on then return quit() end
	open()
	return show()
end

std.mod_cmd(function(words)
	local word = words[1]
	if word ~= '@dbg' then
		if not dbg.on then return end
		if word == nil or word == 'look' then return show() end
		if word == 'save' then return save_under_console(words) end
		return nil, false
	end
	local sub, name = words[2], words[3]
	if sub == 'toggle' then return toggle() end
	if sub == 'key' and dbg.on and (type(name) == 'string' or type(name) == 'number') then
		return key_command(tostring(name))
	end
	return nil, false
end, -100)

std.mod_start(function()
	keys.load_layouts()
	raw_off()
	keys.wrap_key()
end, -100)

-- A console left open when the game ends gives the window back first.
std.mod_done(function()
	if dbg.on then close(true) end
	keys.unwrap_key()
	raw_off()
end, -100)

return dbg
