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
local std = vorn

local tostring, type, pairs, ipairs, select = tostring, type, pairs, ipairs, select
local concat = table.concat
local stderr = io.stderr

local BANNER = 'NARVEL dbg 0.1\n'
	.. 'Written by the narvel team.\n'
	.. 'Type "help" to see help\n'

-- US shifted digits and punctuation; letters are upper-cased instead.
local MAIN_LAYOUT = {
	shifted = {
		['1'] = '!', ['2'] = '@', ['3'] = '#', ['4'] = '$', ['5'] = '%',
		['6'] = '^', ['7'] = '&', ['8'] = '*', ['9'] = '(', ['0'] = ')',
		['-'] = '_', ['='] = '+', ['['] = '{', [']'] = '}', ['\\'] = '|',
		[';'] = ':', ["'"] = '"', [','] = '<', ['.'] = '>', ['/'] = '?',
	},
}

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

-- A system object by name, without the noise `ref` makes under noerror.
local function system(name)
	local o = std.objects[name]
	if std.is_obj(o) then return o end
end

local function world()
	return std.game or system 'game'
end

-- The code page is written either way.
local function utf8_codepage()
	local g = world()
	local cp = g and g.codepage
	return cp == 'UTF-8' or cp == 'utf-8'
end

local function out(...)
	dbg.output = dbg.output .. concat({ ... })
end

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
-- Listing objects

local function quiet(f, ...)
	local ok, r = pcall(f, ...)
	if ok then return r end
end

-- A handler's text, or nothing; a handler that fails shows nothing.
local function handler_text(o, name)
	if o[name] == nil then return end
	local t = quiet(std.call, o, name)
	if type(t) == 'string' or type(t) == 'number' then return tostring(t) end
end

local function display_name(o)
	local t = handler_text(o, 'title') or handler_text(o, 'disp')
	if not t then return o.tag or 'n/a' end
	if o.tag then t = t .. '/' .. o.tag end
	return t
end

local function flag_of(o, method)
	local f = o[method]
	return type(f) == 'function' and quiet(f, o) or false
end

local function object_line(o, prefix)
	local line = { prefix or '' }
	if flag_of(o, 'disabled') then line[#line + 1] = '%' end
	if flag_of(o, 'closed') then line[#line + 1] = '-' end
	line[#line + 1] = 'nam: ' .. tostring(o.nam)
	local holder = type(o.where) == 'function' and quiet(o.where, o)
	if std.is_obj(holder) then
		line[#line + 1] = '@' .. tostring(holder.nam) .. '[' .. display_name(holder) .. ']'
	end
	line[#line + 1] = ' | disp:' .. display_name(o) .. '\n'
	return concat(line)
end

local function each_in(list, fn)
	if type(list) ~= 'table' then return end
	for i = 1, #list do
		if std.is_obj(list[i]) then fn(list[i]) end
	end
end

-- An object and what it holds, four blanks deeper at every level.
local function list_object(o, prefix, seen)
	seen = seen or {}
	if seen[o] then return end
	seen[o] = true
	out(object_line(o, prefix))
	each_in(rawget(o, 'obj') or o.obj, function(inner)
		list_object(inner, (prefix or '') .. '    ', seen)
	end)
end

-- The object's bookkeeping, not its state.
local INTERNAL_FIELDS = { __ro = true, __var = true, __list = true, __dirty_flag = true }

-- Numbers first, then texts, each in their own order.
local key_before = std.key_before

local function field_names(o)
	local names, seen = {}, {}
	local function add(k)
		if not seen[k] and not INTERNAL_FIELDS[k] then
			seen[k] = true
			names[#names + 1] = k
		end
	end
	for k in std.next, rawget(o, '__ro') or {} do add(k) end
	for k in std.next, o do add(k) end
	table.sort(names, key_before)
	return names
end

-- The dump form; a value that has none shows its kind (an address would
-- change from run to run) or its text.
local function dump_form(v)
	local ok, d = pcall(std.dump, v)
	if ok and type(d) == 'string' and d ~= '' then return d end
	if type(v) == 'function' then return 'function' end
	return tostring(v)
end

local function field_value(o, k)
	local v = rawget(o, k)
	if v == nil then v = (rawget(o, '__ro') or {})[k] end
	return v
end

local function list_fields(o)
	for _, k in ipairs(field_names(o)) do
		out('*[', tostring(k), '] = ', dump_form(field_value(o, k)), '\n')
	end
end

-- An object in full: its line, every field, then what it holds.
local function list_full(o)
	out(object_line(o, ''))
	list_fields(o)
	each_in(o.obj, function(inner) list_object(inner, '    ') end)
end

local function registered_objects(keep)
	local keys = {}
	for k, o in std.pairs(std.objects) do
		if std.is_obj(o) and (not keep or keep(o)) then keys[#keys + 1] = k end
	end
	table.sort(keys, key_before)
	for i, k in ipairs(keys) do keys[i] = std.objects[k] end
	return keys
end

local function is_room(o)
	return std.is_obj(o, 'room') and true or false
end

-- A name, a number or a tag as the player would name it.
local function object_named(param)
	if std.is_tag(param) then
		local here, me = std.here(), std.me()
		local o = (here and here:lookup(param)) or (me and me:lookup(param))
		if o then return o end
		error('Wrong tag: ' .. param, 0)
	end
	local o = std.objects[param]
	if not std.is_obj(o) then o = std.objects[tonumber(param) or false] end
	if std.is_obj(o) then return o end
	error('Wrong object: ' .. param, 0)
end

-- The key a verb gets: a number for numbered objects, the text otherwise.
local function verb_argument(param)
	if std.objects[param] == nil and tonumber(param) and std.objects[tonumber(param)] then
		return tonumber(param)
	end
	return param
end

local function room_line(r)
	local title = handler_text(r, 'title') or 'n/a'
	out('nam: ', tostring(r.nam), ' | title: ', title, ' | disp: ', display_name(r), '\n')
	local ways = {}
	each_in(r.way, function(w)
		ways[#ways + 1] = tostring(w.nam) .. '[' .. display_name(w) .. ']'
	end)
	out('    way: ', concat(ways, ' | '), '\n')
end

------------------------------------------------------------------------
-- Commands

local function find_obj(text)
	for _, o in ipairs(registered_objects(function(o) return o ~= dbg end)) do
		local name, disp = tostring(o.nam), display_name(o)
		if name:find(text, 1, true) or disp:find(text, 1, true) then
			out('nam: ', name, ' disp: ', disp, '\n')
		end
	end
end

local function text_field(o, name)
	local v = o[name]
	if type(v) == 'string' then return v end
end

-- Whole characters only, so a cut never splits a UTF-8 sequence.
local function stretch(text, from, to)
	from, to = math.max(1, from), math.min(#text, to)
	if utf8_codepage() then
		while from <= to and (text:byte(from) or 0) >= 0x80 and text:byte(from) < 0xC0 do
			from = from + 1
		end
		while to < #text and (text:byte(to + 1) or 0) >= 0x80 and text:byte(to + 1) < 0xC0 do
			to = to + 1
		end
	end
	return text:sub(from, to)
end

-- Only texts are searched: calling a description handler could change the game.
local function find_dsc(text)
	for _, o in ipairs(registered_objects(function(o) return o ~= dbg end)) do
		local all = std.par(' ', text_field(o, 'dsc') or false, text_field(o, 'decor') or false)
		local s, e
		if all then s, e = all:find(text, 1, true) end
		if s then
			out('nam: ', tostring(o.nam), ' disp: ', display_name(o),
				' dsc: ', stretch(all, s - 32, e + 32), '\n')
		end
	end
end

local function show_obj(param)
	if param == '' then
		local here = std.here()
		each_in(here and here.obj, function(o) list_object(o, '') end)
	elseif param == '*' then
		for _, o in ipairs(registered_objects(function(o) return not is_room(o) end)) do
			out(object_line(o, ''))
		end
	else
		local o = object_named(param)
		out('[object]\n')
		list_full(o)
	end
end

local function show_inv()
	out('[inventory]\n')
	local me = std.me()
	each_in(me and me.obj, function(o) list_object(o, '') end)
end

local function show_room(param)
	if param == '*' then
		for _, r in ipairs(registered_objects(is_room)) do room_line(r) end
		return
	end
	local r
	if param == '' then r = std.here() else r = quiet(object_named, param) end
	if not is_room(r) then
		out('It is not the room.\n')
		return
	end
	out('[room]\n    ')
	room_line(r)
	out('[objects]\n')
	each_in(r.obj, function(o) list_object(o, '') end)
end

local function declarations()
	local d = system '@declare'
	return d and quiet(d.declarations, d) or {}
end

local function show_declarations(kind)
	local all = declarations()
	local names = {}
	for name, d in pairs(all) do
		if kind == nil or d.kind == kind then names[#names + 1] = name end
	end
	table.sort(names, key_before)
	for _, name in ipairs(names) do
		local d = all[name]
		local v = rawget(_G, name)
		if v == nil then v = d.value end
		out(tostring(d.kind), ' ', tostring(name), ' = ', dump_form(v), '\n')
	end
end

local function compile(code)
	local chunk, e = std.eval(code, '=dbg')
	if not chunk then error(e, 0) end
	return chunk
end

local function dump_expression(expr)
	local v = compile('return (' .. expr .. ')')()
	if std.is_obj(v) then
		list_full(v)
	else
		out(dump_form(v), '\n')
	end
end

local function eval_code(code)
	compile(code)()
end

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
		{ nam = 'obj', act = find_obj },
		{ nam = 'dsc', act = find_dsc },
	},
	{ nam = 'show',
		{ nam = 'obj', act = show_obj },
		{ nam = 'inv', act = show_inv },
		{ nam = 'room', act = show_room },
		{ nam = 'declare', act = function(p) show_declarations(p ~= '*' and 'declare' or nil) end },
		{ nam = 'global', act = function() show_declarations 'global' end },
		{ nam = 'const', act = function() show_declarations 'const' end },
	},
	{ nam = 'take', act = verb_command 'take' },
	{ nam = 'drop', act = verb_command 'drop' },
	{ nam = 'remove', act = verb_command 'remove' },
	{ nam = 'enable', act = verb_command 'enable' },
	{ nam = 'disable', act = verb_command 'disable' },
	{ nam = 'dump', act = dump_expression },
	{ nam = 'eval', act = eval_code },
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

------------------------------------------------------------------------
-- Editing the line

local function continuation(s, i)
	local b = s:byte(i)
	return b ~= nil and b >= 0x80 and b < 0xC0
end

local function char_before(s, i)
	local j = i - 1
	if utf8_codepage() then
		while j > 1 and continuation(s, j) do j = j - 1 end
	end
	return j
end

local function char_after(s, i)
	local j = i + 1
	if utf8_codepage() then
		while j <= #s and continuation(s, j) do j = j + 1 end
	end
	return j
end

local function backspace()
	if dbg.cursor <= 1 then return end
	local s, j = dbg.input, char_before(dbg.input, dbg.cursor)
	dbg.input = s:sub(1, j - 1) .. s:sub(dbg.cursor)
	dbg.cursor = j
end

local function left()
	if dbg.cursor > 1 then dbg.cursor = char_before(dbg.input, dbg.cursor) end
end

local function right()
	if dbg.cursor <= #dbg.input then dbg.cursor = char_after(dbg.input, dbg.cursor) end
end

local function browse(up)
	local h = dbg.history
	if #h == 0 then return end
	local pos = dbg.history_pos
	if up then
		pos = pos == 0 and #h or math.max(1, pos - 1)
	elseif pos == 0 then
		return
	else
		pos = math.min(#h, pos + 1)
	end
	dbg.history_pos = pos
	dbg.input = h[pos]
	dbg.cursor = #dbg.input + 1
end

local function layout()
	if dbg.kbd_alt_xlat and dbg.layout_alt and utf8_codepage() then return dbg.layout_alt end
	return dbg.layout_main
end

-- The character a key types, or nothing.
local function typed(name)
	if name == 'return' then return '\n' end
	if name == 'space' then return ' ' end
	if #name ~= 1 then return end
	local l = layout() or MAIN_LAYOUT
	if dbg.key_shift then
		return (l.shifted or {})[name] or name:upper()
	end
	return l[name] or name
end

local function insert(ch)
	local s = dbg.input
	dbg.input = s:sub(1, dbg.cursor - 1) .. ch .. s:sub(dbg.cursor)
	dbg.cursor = dbg.cursor + #ch
end

local function has(name, part)
	return name:find(part, 1, true) ~= nil
end

-- One edit; false when the key does nothing.
local function edit(name)
	local ctrl = dbg.key_ctrl
	if starts(name, 'backspace') then
		backspace()
	elseif starts(name, 'tab') then
		complete(true)
	elseif has(name, 'home') or (ctrl and name == 'a') then
		dbg.cursor = 1
	elseif has(name, 'end') or (ctrl and name == 'e') then
		dbg.cursor = #dbg.input + 1
	elseif ctrl and name == 'k' then
		dbg.input, dbg.cursor = '', 1
	elseif ctrl and name == 'l' then
		clear()
	elseif starts(name, 'right') then
		right()
	elseif starts(name, 'left') then
		left()
	elseif starts(name, 'up') then
		browse(true)
	elseif starts(name, 'down') then
		browse(false)
	else
		local ch = typed(name)
		if not ch then return false end
		insert(ch)
	end
	return true
end

local function key_command(name)
	if name == 'return' and not (dbg.key_ctrl or dbg.key_alt) then
		local r, v = run_line()
		if r ~= nil or v ~= nil then return r, v end
		-- Typed code that restarted the game closed the console on the way.
		if not dbg.on then return nil, true end
	elseif not edit(name) then
		return nil, false
	end
	complete(false)
	return show()
end

------------------------------------------------------------------------
-- Keys: the debugger sees every key before the method it wraps.

local function modifier(pressed, name)
	local down = pressed and true or false
	if has(name, 'shift') then
		dbg.key_shift = down
	elseif has(name, 'ctrl') then
		dbg.key_ctrl = down
	elseif has(name, 'alt') then
		dbg.key_alt = down
		if dbg.on and not down then
			if dbg.layout_alt then dbg.kbd_alt_xlat = not dbg.kbd_alt_xlat end
			return true, 'look'
		end
	else
		return false
	end
	return true
end

local function debugger_key(pressed, name)
	if type(name) ~= 'string' then return end
	local handled, answer = modifier(pressed, name)
	if handled then return answer end
	if not pressed then return end
	local ctrl, mod = dbg.key_ctrl, dbg.key_ctrl or dbg.key_alt
	if mod and (name == 'q' or name == 'r') then
		if name == 'q' and dbg.on then return '@dbg toggle' end
		return
	end
	if dbg.key_shift and (name == 'up' or name == 'down') then return end
	if (name == 'f7' and not mod) or (name == 'd' and ctrl) then return '@dbg toggle' end
	if dbg.on then return '@dbg key ' .. std.dump(name) end
end

local wrapped_key   -- the method the debugger stands in front of
local wrapped_raw   -- that method when it was a plain field, to put back
local key_installed -- the debugger's own method, once in place

local function input_object()
	return system '@input'
end

local function wrap_key()
	local input = input_object()
	if not input or key_installed then return end
	wrapped_key, wrapped_raw = input.key, rawget(input, 'key')
	key_installed = function(...)
		local pressed, name = ...
		if pressed == input then pressed, name = select(2, ...) end
		local answer = debugger_key(pressed, name)
		if answer ~= nil then return answer end
		if type(wrapped_key) == 'function' then return wrapped_key(input, pressed, name) end
	end
	rawset(input, 'key', key_installed)
end

local function unwrap_key()
	local input = input_object()
	if input and key_installed and rawget(input, 'key') == key_installed then
		rawset(input, 'key', wrapped_raw)
	end
	wrapped_key, wrapped_raw, key_installed = nil, nil, nil
end

------------------------------------------------------------------------
-- Keyboard layouts

local function load_layouts()
	local lang = rawget(_G, 'LANG') or false
	if lang == dbg.lang then return end
	dbg.lang = lang
	dbg.layout_main, dbg.layout_alt, dbg.kbd_alt_xlat = MAIN_LAYOUT, false, false
	-- The name becomes a module name: nothing but letters, digits and "_".
	if type(lang) ~= 'string' or not lang:find('^[%w_]+$') then return end
	local ok, t = pcall(require, 'dbg-' .. lang)
	if not ok or type(t) ~= 'table' then return end
	std.dprint("dbg: Using '" .. lang .. "' keyboard layout.")
	dbg.layout_main = type(t.main) == 'table' and t.main or MAIN_LAYOUT
	dbg.layout_alt = type(t.alt) == 'table' and t.alt or false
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
		layout_main = MAIN_LAYOUT,
		layout_alt = false,
		lang = false,
	},
}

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
	load_layouts()
	raw_off()
	wrap_key()
end, -100)

-- A console left open when the game ends gives the window back first.
std.mod_done(function()
	if dbg.on then close(true) end
	unwrap_key()
	raw_off()
end, -100)

return dbg
