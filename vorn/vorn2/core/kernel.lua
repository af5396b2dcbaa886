-- vorn2 kernel: the namespace `vorn` (also the global `narvel`), errors at the
-- game's line, the version directive and interface levels, module hooks, the
-- call rule with its context stack, output, small text helpers, code blocks,
-- random numbers, and `init`/`done`.
--
-- What the other parts use:
--   vorn.err(msg)              raise msg attributed to the game's line that called
--                              into the runtime (runtime frames, C frames and the
--                              boot script are skipped)
--   vorn.errpos()              that level, for error(msg, vorn.errpos()) of your own
--   vorn.call(o, name, ...)    the call rule: text/true/false/nil and a status
--   vorn.call_bool, vorn.call_value, vorn.cctx(), vorn.callpush(o, ...), vorn.callpop()
--   vorn.api_atleast(...), vorn.atleast(...)   interface level / runtime version tests
--   vorn.module_init/done/start/cmd(f)         hook lists modules_ini/done/start/cmd
--   vorn.objects[name]         standard objects: an object, or a function making one,
--                              installed as globals by every init
--   vorn.both(f)               accept f(...) and vorn:f(...) alike
--   vorn.both_fixed(f)         the same for an f whose first parameter is named
--                              (cheaper: the first value is taken by name)
--   vorn.require(name)         the module loader, captured before the sandbox
-- Functions of the namespace accept being called as vorn.f(...) and vorn:f(...).

vorn = {}
narvel = vorn
local vorn = vorn

local getinfo = debug.getinfo
local select, type, tostring, error = select, type, tostring, error
local byte, sub = string.byte, string.sub
local here = getinfo(1, "S").source
-- The folder of the runtime (".../vorn2"): frames of files below it are the
-- runtime's own, skipped when an error is attributed to the game.
local runtime_dir = here:match("^@(.*)[/\\]core[/\\][^/\\]*$")

local function is_runtime_source(src)
	if type(src) ~= "string" then
		return true
	end
	if src:sub(1, 1) ~= "@" then
		return src == "=(tail call)" or src:sub(1, 6) == "=boot/" or src == "=[C]"
	end
	src = src:sub(2)
	if runtime_dir and src:sub(1, #runtime_dir + 1) == runtime_dir .. "/" then
		return true
	end
	return src:find("host[/\\]boot[/\\]") ~= nil
end

-- The level (as getinfo counts from the caller of this function) of the first
-- game frame at or above `base`; nil when no game code is on the stack.
local function game_level(base)
	local level = base + 1
	while true do
		local info = getinfo(level, "S")
		if not info then
			return nil
		end
		if info.what ~= "C" and info.what ~= "tail" and not is_runtime_source(info.source) then
			return level - 1
		end
		level = level + 1
	end
end

-- For error(msg, vorn.errpos()) inside a runtime function: the level of the
-- game's line that called into the runtime (2, the direct caller, when there
-- is no game frame).
function vorn.errpos()
	local lvl = game_level(2)
	if not lvl then
		return 2
	end
	return lvl - 1
end

-- Raises msg at the game's calling line.
function vorn.err(msg, extra)
	if msg == vorn then
		msg = extra
	end
	local lvl = game_level(2)
	if not lvl then
		error(msg, 3)
	end
	error(msg, lvl)
end
local err = vorn.err

function vorn.both(f)
	return function(...)
		if ... == vorn then
			return f(select(2, ...))
		end
		return f(...)
	end
end
local both = vorn.both

-- The same for a function whose first parameter is a named one, so that
-- the count of values it is given does not matter to it.
function vorn.both_fixed(f)
	return function(a, ...)
		if a == vorn then
			return f(...)
		end
		return f(a, ...)
	end
end
local both_fixed = vorn.both_fixed

-- settings

vorn.version = "3.2.2"
vorn.api_version = "1.1.6"
vorn.delim = ","
vorn.scene_delim = "^^"
vorn.space_delim = " "
vorn.cache = {}
vorn.call_top = 0
vorn.call_ctx = {}
vorn.modules_ini = {}
vorn.modules_done = {}
vorn.modules_start = {}
vorn.modules_cmd = {}
vorn.busy = function() end
vorn.random = rawget(_G, "narvel_random")
vorn.randomseed = rawget(_G, "narvel_srandom")
vorn.readdir = rawget(_G, "narvel_readdir")
vorn.functions = {}
vorn.objects = {}
vorn.initialized = false
vorn.started = false

-- the standard library as it was when the runtime loaded
vorn.table = table
vorn.string = string
vorn.math = math
vorn.io = io
vorn.os = os
vorn.tostr = tostring
vorn.tonum = tonumber
vorn.type = type
vorn.pairs = pairs
vorn.ipairs = ipairs
vorn.next = next
vorn.rawget = rawget
vorn.rawset = rawset
vorn.collectgarbage = collectgarbage
vorn.getinfo = getinfo
vorn.pcall = pcall
vorn.setmetatable = setmetatable
vorn.require = require
vorn.eval = rawget(_G, "loadstring") or load
vorn.unpack = rawget(_G, "unpack") or table.unpack
local unpack = vorn.unpack

-- Games were written for Lua 5.1: give later Luas its old names.
if rawget(_G, "unpack") == nil then
	unpack = table.unpack
	_G.unpack = table.unpack
end
if table.maxn == nil then
	table.maxn = rawget(_G, "table_get_maxn") or function(t)
		local n = 0
		for k in pairs(t) do
			if type(k) == "number" and k > n then
				n = k
			end
		end
		return n
	end
end
if string.gfind == nil then
	string.gfind = string.gmatch
end
if math.mod == nil then
	math.mod = math.fmod
end
if math.log10 == nil then
	math.log10 = function(x) return math.log(x, 10) end
end

-- Whether `goto` can name a global on this Lua: LuaJIT and 5.2+ reserve it.
vorn.goto_is_name = vorn.eval("local goto = 1") ~= nil

-- versions

local function numbers_of(text)
	local t = {}
	for d in tostring(text):gmatch("%d+") do
		t[#t + 1] = tonumber(d)
	end
	return t
end

local function version_atleast(tab, ...)
	for i = 1, select("#", ...) do
		local want = select(i, ...)
		if type(want) ~= "number" then
			return false
		end
		local have = tab[i] or 0
		if want > have then
			return false
		end
		if want < have then
			return true
		end
	end
	return true
end

vorn.api_atleast = both(function(...)
	return version_atleast(vorn.api_version_table or numbers_of(vorn.api_version), ...)
end)

vorn.atleast = both(function(...)
	return version_atleast(vorn.version_table or numbers_of(vorn.version), ...)
end)

local CATALOGUE = "https://narvel.example/games"

-- The version directive of a game: checks that this runtime is new enough,
-- sets the interface level and loads the modules that level brings.
local function version_directive(v)
	vorn.version_table = numbers_of(vorn.version)
	vorn.api_version_table = numbers_of(v)
	if not vorn.atleast(unpack(vorn.api_version_table)) then
		err("The game requires narvel engine of version " .. tostring(v)
			.. " or higher.\n\t\t" .. CATALOGUE)
	end
	vorn.api_version = v
	if vorn.api_atleast(1, 2, 0) then
		vorn.require("walk")
		vorn.require("vars")
		vorn.require("object")
	end
	if vorn.api_atleast(1, 6, 3) then
		vorn.require("dlg")
	end
end
vorn.version_directive = version_directive
narvel_version = both(version_directive)
vorn_version = narvel_version

-- module hooks

local function registrar(list, what)
	return both(function(f)
		if type(f) ~= "function" then
			err("Wrong parameter to " .. what .. ".")
		end
		local l = vorn[list]
		l[#l + 1] = f
		return f
	end)
end

local register_ini = registrar("modules_ini", "module_init")
vorn.module_init = both(function(f)
	register_ini(f)
	f()
end)
vorn.module_done = registrar("modules_done", "module_done")
vorn.module_start = registrar("modules_start", "module_start")
vorn.module_cmd = registrar("modules_cmd", "module_cmd")

-- call contexts

vorn.cctx = function()
	if vorn.call_top > 0 then
		return vorn.call_ctx[vorn.call_top]
	end
end

-- (arg1 .. arg9 written out: every handler call sets and clears them)
local function clearargs()
	local g = _G
	g.arg1 = nil
	g.arg2 = nil
	g.arg3 = nil
	g.arg4 = nil
	g.arg5 = nil
	g.arg6 = nil
	g.arg7 = nil
	g.arg8 = nil
	g.arg9 = nil
	g.self = nil
end
vorn.clearargs = clearargs

vorn.callpush = function(o, ...)
	local top = vorn.call_top + 1
	vorn.call_top = top
	vorn.call_ctx[top] = { txt = nil, self = o, action = false }
	local a = { ... }
	local g = _G
	g.args = a
	g.arg1 = a[1]
	g.arg2 = a[2]
	g.arg3 = a[3]
	g.arg4 = a[4]
	g.arg5 = a[5]
	g.arg6 = a[6]
	g.arg7 = a[7]
	g.arg8 = a[8]
	g.arg9 = a[9]
	g.self = o
end

vorn.callpop = function()
	local top = vorn.call_top
	vorn.call_ctx[top] = nil
	vorn.call_top = top - 1
	if vorn.call_top < 0 then
		vorn.call_top = 0
		error("callpush/callpop mismatch", 2)
	end
	clearargs()
end

-- Runs a handler function in a context of its own. A handler that raises
-- must leave no context behind, or every later command would print into it.
local function run_handler(o, f, ...)
	vorn.callpush(o, ...)
	local top = vorn.call_top
	local ok, a, b = vorn.pcall(f, o, ...)
	local ctx = vorn.call_ctx[top]
	if not ok then
		while vorn.call_top >= top do
			vorn.call_ctx[vorn.call_top] = nil
			vorn.call_top = vorn.call_top - 1
		end
		clearargs()
		error(a, 0)
	end
	return ctx, a, b
end

local function call(o, name, ...)
	if type(o) ~= "table" then
		err("Call on non table object:" .. tostring(name))
	end
	local v = o[name]
	if v == nil then
		return nil, nil
	end
	local t = type(v)
	if t == "string" or t == "boolean" then
		return v
	end
	if t ~= "function" then
		err("Method not string nor function:" .. tostring(name))
	end
	local ctx, a, b = run_handler(o, v, ...)
	if type(a) == "boolean" and b == nil then
		b = a
		a = ctx.txt
		if a == nil then
			if ctx.action then
				a = true
			else
				a, b = b, nil
			end
		end
	elseif a == nil and b == nil then
		a = ctx.txt
	end
	if a == nil and b == nil and ctx.action then
		a = true
	end
	vorn.callpop()
	return a, b
end
vorn.call = call

vorn.call_bool = function(o, name, ...)
	if type(o) ~= "table" then
		err("Call bool on non table object:" .. tostring(name))
	end
	local v = o[name]
	if v == nil then
		return nil
	end
	if v == false then
		return false
	end
	if type(v) == "function" then
		local _, a, b = run_handler(o, v, ...)
		vorn.callpop()
		return a, b
	end
	return true
end

vorn.call_value = function(o, name, ...)
	if type(o) ~= "table" then
		err("Call value on non table object:" .. tostring(name))
	end
	local v = o[name]
	if type(v) ~= "function" then
		return v
	end
	local _, a, b = run_handler(o, v, ...)
	vorn.callpop()
	return a, b
end

-- output

local function context_for_print()
	local ctx = vorn.cctx()
	if not ctx then
		err("Call from global context.")
	end
	return ctx
end

local function joined(...)
	local n = select("#", ...)
	local out = {}
	for i = 1, n do
		out[i] = tostring((select(i, ...)))
	end
	return table.concat(out), n
end

local function pr(...)
	local ctx = context_for_print()
	local s, n = joined(...)
	if n == 0 then
		return
	end
	ctx.txt = (ctx.txt or "") .. s
end

local function p(...)
	local ctx = context_for_print()
	local s, n = joined(...)
	if n == 0 and ctx.txt == nil then
		return
	end
	ctx.txt = (ctx.txt or "") .. s .. " "
end

local function pn(...)
	local ctx = context_for_print()
	p(...)
	ctx.txt = (ctx.txt or "") .. "^"
end

local function pclr()
	local ctx = vorn.cctx()
	if ctx then
		ctx.txt = nil
	end
end

local function pget()
	local ctx = vorn.cctx()
	if ctx then
		return ctx.txt
	end
end

vorn.p, vorn.pr, vorn.pn, vorn.pclr, vorn.pget = p, pr, pn, pclr, pget

-- Texts among the values (up to the last given), joined by `sep`; nil for none.
local function joined_to(out, sep, v)
	if type(v) ~= "string" then
		return out
	end
	if out then
		return out .. sep .. v
	end
	return v
end

function vorn.par(sep, ...)
	local out
	-- Up to five values (the blocks of a screen): taken by name; the nils
	-- after the last value given are no texts and change nothing.
	if select("#", ...) <= 5 then
		local a, b, c, d, e = ...
		out = joined_to(out, sep, a)
		out = joined_to(out, sep, b)
		out = joined_to(out, sep, c)
		out = joined_to(out, sep, d)
		return joined_to(out, sep, e)
	end
	for i = 1, select("#", ...) do
		local v = select(i, ...)
		if type(v) == "string" then
			if out then
				out = out .. sep .. v
			else
				out = v
			end
		end
	end
	return out
end

-- v followed by every text value after it; nil when v is nil or false.
function vorn.cat(v, ...)
	if v == nil or v == false then
		return nil
	end
	local out = v
	for i = 1, select("#", ...) do
		local s = select(i, ...)
		if type(s) == "string" then
			out = out .. s
		end
	end
	return out
end

-- Blanks and tabs off both ends, a byte at a time: no pattern to try at
-- every position of a long run of blanks.
vorn.strip = both_fixed(function(s)
	s = tostring(s)
	local n = #s
	local i, j = 1, n
	while i <= n do
		local c = byte(s, i)
		if c ~= 32 and c ~= 9 then
			break
		end
		i = i + 1
	end
	while j >= i do
		local c = byte(s, j)
		if c ~= 32 and c ~= 9 then
			break
		end
		j = j - 1
	end
	if i == 1 and j == n then
		return s
	end
	return (sub(s, i, j))
end)

-- Wraps `o`: the new function gets the old one (or a function giving o) first.
function vorn.hook(o, f)
	local old = o
	if type(o) ~= "function" then
		old = function() return o end
	end
	return function(...)
		return f(old, ...)
	end
end

function vorn.inherit(c, f)
	return function(...)
		return f(c(...))
	end
end

-- code blocks: functions made from source text, saved by their text

function vorn.code(v)
	local f = type(v) == "string" and vorn.eval(v)
	if not f then
		err("Wrong script: " .. tostring(v))
	end
	vorn.functions[f] = { f = f, code = v }
	return f
end

function isCode(v)
	return type(v) == "function" and vorn.functions[v] ~= nil
end
vorn.isCode = isCode

-- random numbers

vorn.rnd = function(...)
	if vorn.random then
		return vorn.random(...)
	end
	return math.random(...)
end

vorn.rndseed = both(function(seed, ...)
	if vorn.randomseed then
		return vorn.randomseed(seed, ...)
	end
	-- Lua 5.4 refuses a seed with a fraction.
	if type(seed) == "number" then
		seed = math.floor(seed)
	end
	return math.randomseed(seed, ...)
end)

-- text styles: thin wrappers around the methods of `iface`

local function style(name, method)
	_G[name] = function(s, ...)
		if type(s) ~= "string" then
			return nil
		end
		return iface[method](iface, s, ...)
	end
end

for name, method in pairs {
	txtnb = "nb", img = "img", imgl = "imgl", imgr = "imgr", txtem = "em", txtst = "st",
	txtr = "right", txtl = "left", txtc = "center", txtj = "just", txtb = "bold",
	txtu = "under", txttop = "top", txtbottom = "bottom", txtmiddle = "middle",
} do
	style(name, method)
end

function txtnm(n, s)
	if type(s) ~= "string" or tonumber(n) == nil then
		return nil
	end
	return iface:enum(n, s)
end

function txttab(pos, align)
	return iface:tab(pos, align)
end

function txty(pos, align)
	return iface:y(pos, align)
end

-- menu requests

vorn.menu_toggle = function(what)
	if what == nil then
		vorn.need_menu = "main"
	elseif type(what) == "string" then
		vorn.need_menu = what
	else
		vorn.need_menu = "toggle"
	end
end
narvel_menu_toggle = vorn.menu_toggle

vorn.get_menu = both(function()
	local m = vorn.need_menu
	vorn.need_menu = nil
	return m
end)

if rawget(_G, "narvel_savepath") == nil then
	function narvel_savepath()
		return "./"
	end
end

-- initialisation and its end

local function init()
	vorn.initialized = false
	vorn.started = false
	for name, v in pairs(vorn.objects) do
		if type(v) == "function" then
			_G[name] = v()
		else
			_G[name] = v
		end
	end
	vorn.functions = {}
	for _, f in ipairs(vorn.modules_ini) do
		f()
	end
	if vorn.sandbox then
		local install = vorn.sandbox
		vorn.sandbox = nil
		install()
	end
end
vorn.init = both(init)

vorn.done = both(function()
	for _, f in ipairs(vorn.modules_done) do
		f()
	end
end)

-- Called plainly or as methods of the namespace alike.
for _, name in ipairs { "p", "pr", "pn", "rnd" } do
	vorn[name] = both(vorn[name])
end
for _, name in ipairs { "pclr", "pget", "par", "cat", "hook", "inherit", "code", "cctx", "callpush", "callpop",
	"clearargs", "call", "call_bool", "call_value", "menu_toggle", "isCode" } do
	vorn[name] = both_fixed(vorn[name])
end
narvel_menu_toggle = vorn.menu_toggle

-- globals that are members of the namespace
for _, name in ipairs { "pclr", "pget", "p", "pr", "pn", "par", "cat", "rnd", "hook", "inherit", "code" } do
	_G[name] = vorn[name]
end
