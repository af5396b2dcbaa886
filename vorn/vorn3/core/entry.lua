-- The host's entry points and the lifecycle, and the interface object.
--
-- Namespace functions (methods or plain): init, done, reset, gamefile,
-- parse_cmd (the command-string parser).
-- `@iface` members: cmd, fmt, xref, title, raw_mode, and the tag-less
-- markup operations em, center, just, left, right, bold, top, bottom,
-- middle, nb, anchor, img, imgl, imgr, under, st, tab, y (the host bridge
-- replaces them). Flag: __raw.
-- `vorn.__iface_core` keeps the core's versions of those members.
local std = vorn
local type, rawget, rawset, select, tostring = type, rawget, rawset, select, tostring

local BANNER = "vorn3 (2026), the narvel game runtime, written by the narvel team.^"
	.. "Games: https://narvel.example/games^^"

-- Drops a leading namespace argument, so std:f(x) and std.f(x) agree.
local function args(...)
	if (...) == std and select('#', ...) > 0 then return select(2, ...) end
	return ...
end

------------------------------------------------------------------------
-- Command strings

local SPACE, TAB, COMMA, QUOTE, BACKSLASH = 32, 9, 44, 34, 92

local function is_blank(c)
	return c == SPACE or c == TAB
end

local function is_separator(c)
	return c == SPACE or c == TAB or c == COMMA
end

-- Lua 5.4 reads "5." and "1e2" as floats, which print as 5.0 and 100.0;
-- whole numbers are made integers so every version shows the same.
local to_integer = math.tointeger or function(n) return n end

local function whole(n)
	if n == 0 then return 0 end
	if n == math.floor(n) then return to_integer(n) or n end
	return n
end

-- Decimal with optional fraction and exponent, or hexadecimal with "0x",
-- after an optional sign. Read one part after the other: a pattern with two
-- runs of digits in a row backtracks for a time quadratic in the length of a
-- long word that fails at its end.
local function is_numeral(tok)
	local i = 1
	if tok:find('^[-+]') then i = 2 end
	if tok:find('^0[xX]%x+$', i) then return true end
	local _, e = tok:find('^%d*', i)
	local digits = e - i + 1
	i = e + 1
	if tok:byte(i) == 46 then
		_, e = tok:find('^%d*', i + 1)
		digits = digits + e - i
		i = e + 1
	end
	if digits == 0 then return false end
	return i > #tok or tok:find('^[eE][-+]?%d+$', i) ~= nil
end

-- A token that reads as a number in the script language's syntax; checked
-- by its shape first so that every Lua version reads the same set of words.
local function convert(tok)
	if tok == 'true' then return true end
	if tok == 'false' then return false end
	if is_numeral(tok) then
		local n = tonumber(tok)
		if n then return whole(n) end
	end
	return tok
end

-- "save NAME" and "load NAME": the rest is a file name, taken as it is.
local function file_command(s)
	local word = s:sub(1, 4)
	if word ~= 'save' and word ~= 'load' then return end
	local e = 4
	while is_blank(s:byte(e + 1)) do e = e + 1 end
	if e == 4 or e == #s then return end
	return { word, s:sub(e + 1) }
end

-- The escapes that the dump form of a text writes (events send their values
-- so): they come back as the characters they stand for. Any other backslash
-- makes the next character literal.
local ESCAPED = { n = '\n', r = '\r', t = '\t' }

-- A quoted token from position i (just after the opening quote): the text
-- and the position after the closing quote, or nothing when it never closes.
-- Only blanks follow the trimmed end, so scanning the whole string is safe.
local function quoted(s, i)
	local out = {}
	while true do
		local j = s:find('[\\"]', i)
		if not j then return end
		out[#out + 1] = s:sub(i, j - 1)
		if s:byte(j) == QUOTE then return table.concat(out), j + 1 end
		if j == #s then return end
		local c = s:sub(j + 1, j + 1)
		local code = s:match('^%d%d?%d?', j + 1)
		if code and tonumber(code) < 256 then
			out[#out + 1] = string.char(tonumber(code))
			i = j + 1 + #code
		else
			out[#out + 1] = ESCAPED[c] or c
			i = j + 2
		end
	end
end

-- The words of a command string, or nothing when it is not a string.
local function parse(s)
	if type(s) ~= 'string' then return end
	local words = file_command(s)
	if words then return words end
	words = {}
	local n = #s
	while n > 0 and is_blank(s:byte(n)) do n = n - 1 end
	local i = 1
	while i <= n do
		while i <= n and is_separator(s:byte(i)) do i = i + 1 end
		if i > n then break end
		if s:byte(i) == QUOTE then
			local tok, after = quoted(s, i + 1)
			if not tok or tok == '' then break end
			words[#words + 1] = tok
			i = after
		else
			local j = s:find('[ ,\t]', i)
			if not j or j > n then j = n + 1 end
			words[#words + 1] = convert(s:sub(i, j - 1))
			i = j
		end
	end
	return words
end

function std.parse_cmd(...)
	return parse(args(...))
end

------------------------------------------------------------------------
-- The interface object

local iface = std.obj { nam = '@iface' }

-- Drops a leading `@iface`, so iface:f(x) and iface.f(x) agree.
local function iargs(...)
	if (...) == iface and select('#', ...) > 0 then return select(2, ...) end
	return ...
end

local function current_iface()
	return std.ref '@iface'
end

iface.cmd = function(...)
	local inp = iargs(...)
	local words = parse(inp)
	if std.debug_input then std.dprint("* input: ", inp) end
	if not words then return "Error in cmd arguments", false end
	std.cmd = words
	std.cache = {}
	local w = std.game or std.ref 'game'
	local r, v = w:cmd(words)
	if r == true and v == false then return nil, true end
	r = current_iface():fmt(r, v)
	if std.debug_output then std.dprint("* output: ", r, v) end
	return r, v
end

iface.fmt = function(...)
	local str, state = iargs(...)
	if iface.__raw or type(str) ~= 'string' then return str end
	return std.fmt(str, std.format, state) .. '\n'
end

iface.xref = function(...)
	local str, o = iargs(...)
	local ob = std.is_obj(o) and o or (o ~= nil and std.ref(o))
	if not std.is_obj(ob) then return str end
	return std.tostr(str) .. '(' .. std.tostr(ob.nam) .. ')'
end

iface.title = function(...)
	local str = iargs(...)
	return '[ ' .. std.tostr(str) .. ' ]'
end

iface.raw_mode = function(...)
	local n = select('#', iargs(...))
	local v = iargs(...)
	local old = iface.__raw or false
	if n > 0 and v ~= nil then iface.__raw = v end
	return old
end

local function unchanged(...)
	return (iargs(...))
end

for _, name in ipairs { 'em', 'center', 'just', 'left', 'right', 'bold', 'top', 'bottom',
	'middle', 'nb', 'anchor', 'img', 'imgl', 'imgr', 'under', 'st', 'tab', 'y' } do
	iface[name] = unchanged
end

-- The core's own members, kept after the host bridge replaces them, so that a
-- game or a test can put the tag-less behaviour back.
std.__iface_core = {}
for _, name in ipairs { 'cmd', 'fmt', 'xref', 'title', 'raw_mode', 'em', 'center', 'just',
	'left', 'right', 'bold', 'top', 'bottom', 'middle', 'nb', 'anchor', 'img', 'imgl', 'imgr',
	'under', 'st', 'tab', 'y' } do
	std.__iface_core[name] = iface[name]
end

------------------------------------------------------------------------
-- Lifecycle

local previous_seed = 3958

function std.init()
	rawset(_G, 'iface', std.ref '@iface')
	std.world { nam = 'game', player = 'player', codepage = 'UTF-8', dsc = BANNER }
	-- Kept to tell, at the start, a game that declared no room `main` of its own.
	std.__default_main = std.room { nam = 'main' }
	std.player { nam = 'player', room = 'main' }
	local seed = os.time() + previous_seed
	previous_seed = seed
	std.rnd_seed(seed)
	std.mod_call('init')
	std.initialized = true
end

-- The lines go out in one write: a big world drops ten thousand objects.
local function drop_game_objects()
	local lines = {}
	for _, k in ipairs(std.rebuild_registry()) do
		lines[#lines + 1] = "Deleting " .. std.tostr(k) .. "\n"
	end
	if #lines > 0 then io.stdout:write(table.concat(lines)) end
end

function std.done()
	std.mod_call_rev('done')
	std.mod_unload()
	drop_game_objects()
	std.tags = {}
	std.files = {}
	std.includes = {}
	std.next_dynamic = -1
	std.startfile = false
	std.initialized = false
	std.game = nil
	rawset(_G, 'init', nil)
	rawset(_G, 'start', nil)
end

local function run_file(fn)
	local f, e = (std.loadfile or loadfile)(fn)
	if not f then error(e, 0) end
	return f()
end

function std.reset(...)
	local n = select('#', args(...))
	local fn = args(...)
	if n == 0 then fn = nil end
	local w = std.objects and std.objects.game
	local again = (w and w.__started) or fn ~= nil
	if again then
		std.done()
		std.init()
	end
	if fn ~= 'main3.lua' then std.startfile = fn end
	if again then run_file(fn or 'main3.lua') end
end

-- Runs a file in global context inside the running game. A file that fails
-- leaves the game running: in global context writes would go into the
-- declarations, unseen by saves.
local function add_file(fn)
	local running = std.game
	std.game = nil
	local ok, e = pcall(function()
		std.section('gamefile', run_file, fn)
		std.ref('game'):__ini()
	end)
	if not ok then
		std.game = std.game or running
		error(e, 0)
	end
	std.files[#std.files + 1] = fn
end

function std.gamefile(...)
	local fn, reset = args(...)
	if type(fn) ~= 'string' then
		std.err("Wrong paramter to vorn:file: " .. std.tostr(fn), 2)
		return
	end
	if not fn:find('%.lua$') then fn = fn .. '.lua' end
	if reset then
		std.reset(fn)
		std.ref('game'):__ini()
		local t, v = std.ref('game'):__start()
		if type(t) == 'string' and std.cctx() then std.pr(t) end
		return t, v
	end
	add_file(fn)
end
