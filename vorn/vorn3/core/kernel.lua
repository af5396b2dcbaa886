-- vorn3 kernel: the namespace `vorn` (alias `std`), errors, random numbers,
-- module hooks, call contexts and output, the call rule, modules and
-- includes. The text helpers (strip, join, split, esc, unesc) are in
-- core/strings.lua.
--
-- Members other parts use:
--   std.err(msg, lev)          raise (or, with std.noerror, report) an error at the game's line:
--                              the first game frame above the check (runtime frames, C frames
--                              and the host's boot script are skipped); `lev` counts only when
--                              game code itself calls err
--   std.dprint(...)            debug line to stderr
--   std.warn(msg)              a mistake of the game worth telling that does not stop it (once each)
--   std.take_warnings()        the warnings since the last call, for the host
--   std.errpos(lev)            level of the game's calling frame, for error(msg, level) of your own
--   std.err_in(o, field, msg)  a check on behalf of o's field: names o's declaration when the host asked
--   std.mod_init/done/start/cmd/step/save(f, prio), std.mod_call(phase, ...),
--   std.mod_call_rev(phase, ...), std.mod_unload()
--   std.hook(o, f)             wrap a function; f gets the original first
--   std.cctx(), std.callpush(v), std.callpop(), std.pr/p/pn/pf, std.pclr(), std.pget()
--   std.method(o, name, ...), std.call(o, name, ...)   the call rule; a handler that raises
--                              leaves no call context behind
--   std.cat, std.par, std.strip, std.join, std.split, std.esc, std.unesc, std.savepath
--   std.rnd(...), std.rnd_seed(...)
--   std.loadmod(f), std.include(f)
--   std.section(name, fn, ...) run fn with std["__in_" .. name] true (include, gamefile, new)
--   std.proxy(o), std.is_proxy(t)
--   std.both(f)                accept f(...) called plainly or as std:f(...)
-- Functions of the namespace accept being called as std.f(...) and std:f(...).

vorn = {}
local std = vorn
local type, rawget, rawset, select, tostring = type, rawget, rawset, select, tostring

-- Where the runtime's own files live: frames from these are skipped when an
-- error is attributed, so that the message names the game's line.
-- Kept here: the sandbox takes the debug library away from games.
local getinfo = debug.getinfo
local here = getinfo(1, "S").source
local runtime_dir = here:match("^@(.*)[/\\]core[/\\][^/\\]*$")

-- The runtime's own files are the ones below the folder this file is in;
-- the host's boot script, whose chunk name begins "=boot/", is runtime code
-- too. Nothing here names the folders: the runtime may be installed anywhere.
local function is_runtime_source(src)
	if type(src) ~= "string" or src:sub(1, 1) ~= "@" then
		return src == "=(tail call)" or (type(src) == "string" and src:sub(1, 6) == "=boot/")
	end
	src = src:sub(2)
	return runtime_dir ~= nil and src:sub(1, #runtime_dir + 1) == runtime_dir .. "/"
end
std.is_runtime_source = is_runtime_source

local function is_game_frame(info)
	return info.what ~= "C" and info.what ~= "tail" and not is_runtime_source(info.source)
end

-- Level, as seen by find_level itself, of the frame an error is attributed to.
-- `base` is the level of the function that made the check. Runtime checks name
-- the first game frame above them (fixed levels would miss it after tail
-- calls); game code that reports through err gets the level it asked for.
local function find_level(base, lev)
	local level = base
	local info = getinfo(level, "S")
	if info and is_game_frame(info) then
		level = base + (lev or 2) - 1
	end
	while true do
		info = getinfo(level, "S")
		if not info then
			return base + (lev or 2) - 1
		end
		if is_game_frame(info) then
			return level
		end
		level = level + 1
	end
end

local function both(f)
	return function(...)
		if ... == std then
			return f(select(2, ...))
		end
		return f(...)
	end
end
std.both = both

local function set(name, f)
	std[name] = both(f)
end

-- settings and registries
std.space_delim = " "
std.scene_delim = "^^"
std.delim = "|"
std.strip_call = true
std.call_top = 0
std.call_ctx = {}
std.objects = {}
std.tags = {}
std.next_dynamic = -1
std.max_dynamic = 32767
std.tables = {}
std.functions = {}
std.modules = {}
std.includes = {}
std.files = {}
std.__mod_hooks = {}
std.busy = function() end
std.debug_xref = true
std.debug_save = false
std.random = rawget(_G, "narvel_random")
std.randomseed = rawget(_G, "narvel_srandom")
std.readdir = rawget(_G, "narvel_readdir")
std.doencfile = rawget(_G, "doencfile")
std.initialized = false
std.__in_init = false
std.__in_gamefile = false
std.__in_new = false
std.__in_include = false

-- the standard functions the runtime relies on, taken before games can change them
std.tostr = tostring
std.tonum = tonumber
std.type = type
std.setmt = setmetatable
std.getmt = getmetatable
std.table = table
std.math = math
std.string = string
std.io = io
std.os = os
std.pairs = pairs

-- The keys of a table in a fixed order: numbers ascending, then texts, then
-- any other key by its type's name. The hash order of a table changes from
-- run to run (and between Luas); what reaches the screen, a save or a
-- message is taken in this order, so that one seed gives one text.
local key_rank = { number = 1, string = 2 }

local function key_before(a, b)
	local ta, tb = type(a), type(b)
	if ta ~= tb then
		local ra, rb = key_rank[ta] or 3, key_rank[tb] or 3
		if ra ~= rb then return ra < rb end
		return ta < tb
	end
	if ta == "number" or ta == "string" then
		return a < b
	end
	return false
end
std.key_before = key_before

-- Numbers and texts are sorted apart, without a comparator of our own: a
-- registry of ten thousand objects is sorted at every reset.
function std.sorted_keys(t)
	local numbers, texts, others = {}, {}, nil
	for k in pairs(t) do
		local kind = type(k)
		if kind == "number" then
			numbers[#numbers + 1] = k
		elseif kind == "string" then
			texts[#texts + 1] = k
		else
			others = others or {}
			others[#others + 1] = k
		end
	end
	table.sort(numbers)
	table.sort(texts)
	local n = #numbers
	if n == 0 and not others then
		return texts
	end
	for i = 1, #texts do
		numbers[n + i] = texts[i]
	end
	if others then
		table.sort(others, key_before)
		n = #numbers
		for i = 1, #others do
			numbers[n + i] = others[i]
		end
	end
	return numbers
end
std.next = next
std.rawset = rawset
std.rawget = rawget
std.rawequal = rawequal
std.pcall = pcall
std.loadfile = loadfile
std.dofile = dofile
std.getinfo = debug.getinfo
std.newproxy = rawget(_G, "newproxy")
std.eval = rawget(_G, "loadstring") or load
std.unpack = table.unpack or rawget(_G, "unpack")

local unpack = std.unpack

-- errors and debug output

local function dprint(...)
	local n = select("#", ...)
	local out = {}
	for i = 1, n do
		out[i] = tostring((select(i, ...)))
	end
	io.stderr:write(table.concat(out, " "), "\n")
	io.stderr:flush()
end
set("dprint", dprint)

-- Mistakes of a game that do not stop it (a way to an object that is no
-- room, a link with no text): each distinct one is told once, through the
-- host, which takes them after every command (`take_warnings` of the
-- interface object) and shows them where the player or the author looks.
local warned, pending_warnings = {}, {}

set("warn", function(msg)
	msg = tostring(msg)
	if warned[msg] then return end
	warned[msg] = true
	pending_warnings[#pending_warnings + 1] = msg
end)

set("take_warnings", function()
	local taken = pending_warnings
	pending_warnings = {}
	return taken
end)

-- Not wrapped by `both`: a wrapper frame would shift the levels it counts.
local function err(msg, lev, extra)
	if msg == std then
		msg, lev = lev, extra
	end
	if std.noerror then
		dprint(msg)
		return
	end
	error(msg, find_level(3, lev) - 1)
end
std.err = err

-- Whether a frame of the game runs above the caller's caller.
local function game_frame_above(base)
	local level = base + 1
	while true do
		local info = getinfo(level, "S")
		if not info then return false end
		if is_game_frame(info) then return true end
		level = level + 1
	end
end

-- A check on behalf of an object (one of its handlers or texts) as err does
-- it. When the host asked for the value, no line of the game is on the
-- stack: the error then names where the game declared the object, and the
-- object and its field.
local function err_in(o, field, msg)
	if std.noerror then
		dprint(msg)
		return
	end
	if game_frame_above(3) or type(o) ~= "table" then
		error(msg, find_level(3, 2) - 1)
	end
	local at = std.declared_at and std.declared_at(o)
	if field then
		msg = msg .. " (" .. tostring(field) .. " of " .. tostring(o.nam) .. ")"
	end
	error(at and (at .. ": " .. msg) or msg, 0)
end
std.err_in = err_in

-- For error(msg, std.errpos(lev)) in other parts: the level of the game's line.
function std.errpos(lev, extra)
	if lev == std then
		lev = extra
	end
	return find_level(3, lev) - 2
end

-- random numbers

set("rnd", function(...)
	if std.random then
		return std.random(...)
	end
	return math.random(...)
end)

set("rnd_seed", function(...)
	local args = { ... }
	for i = 1, select("#", ...) do
		if type(args[i]) == "number" then
			args[i] = math.floor(args[i])
		end
	end
	math.randomseed(unpack(args, 1, select("#", ...)))
	if std.randomseed then
		return std.randomseed(...)
	end
end)

-- module hooks

local PHASES = { "init", "done", "start", "cmd", "step", "save" }

-- Inserting after the last entry of equal or lower priority keeps the list
-- sorted and stable, as appending and re-sorting would.
local function add_hook(phase, f, prio)
	if type(f) ~= "function" then
		err("Wrong parameter to mod_" .. phase .. ".", 3)
		return
	end
	if prio ~= nil and type(prio) ~= "number" then
		err("Wrong prio parameter to mod_" .. phase .. ".", 3)
		prio = nil
	end
	local list = std.__mod_hooks[phase]
	if not list then
		list = {}
		std.__mod_hooks[phase] = list
	end
	local entry = { fn = f, prio = prio, unload = std.__in_include or nil }
	local key = prio or 0
	local pos = #list + 1
	while pos > 1 and (list[pos - 1].prio or 0) > key do
		pos = pos - 1
	end
	table.insert(list, pos, entry)
	return entry
end

for _, phase in ipairs(PHASES) do
	set("mod_" .. phase, function(f, prio)
		local entry = add_hook(phase, f, prio)
		if entry and phase == "init" and std.initialized then
			f()
		end
	end)
end

set("mod_call", function(phase, ...)
	local list = std.__mod_hooks[phase]
	if not list then
		return
	end
	local i = 1
	while list[i] do
		local a, b = list[i].fn(...)
		if a ~= nil or b ~= nil then
			return a, b
		end
		i = i + 1
	end
end)

set("mod_call_rev", function(phase, ...)
	local list = std.__mod_hooks[phase]
	if not list then
		return
	end
	for i = #list, 1, -1 do
		local e = list[i]
		if e then
			local a, b = e.fn(...)
			if a ~= nil or b ~= nil then
				return a, b
			end
		end
	end
end)

set("mod_unload", function()
	for phase, list in pairs(std.__mod_hooks) do
		local kept = {}
		for _, e in ipairs(list) do
			if not e.unload then
				kept[#kept + 1] = e
			end
		end
		std.__mod_hooks[phase] = kept
	end
end)

set("hook", function(o, f)
	local orig = o
	if type(o) ~= "function" then
		orig = function()
			return o
		end
	end
	return function(...)
		return f(orig, ...)
	end
end)

-- call contexts and output

set("cctx", function()
	if std.call_top > 0 then
		return std.call_ctx[std.call_top]
	end
end)

set("callpush", function(v)
	local top = std.call_top + 1
	std.call_top = top
	std.call_ctx[top] = { self = v }
end)

set("callpop", function()
	local top = std.call_top
	if top <= 0 then
		err("callpush/callpop mismatch", 2)
		return
	end
	std.call_ctx[top] = nil
	std.call_top = top - 1
end)

local function context_or_error()
	local top = std.call_top
	if top <= 0 then
		error("Call from global context.", find_level(3) - 1)
	end
	return std.call_ctx[top]
end

local function append(ctx, ...)
	local n = select("#", ...)
	if n == 0 then
		return
	end
	local parts = { ctx.txt }
	for i = 1, n do
		parts[#parts + 1] = tostring((select(i, ...)))
	end
	ctx.txt = table.concat(parts)
end

set("pr", function(...)
	append(context_or_error(), ...)
end)

set("p", function(...)
	local ctx = context_or_error()
	append(ctx, ...)
	if ctx.txt then
		ctx.txt = ctx.txt .. std.space_delim
	end
end)

set("pn", function(...)
	local ctx = context_or_error()
	append(ctx, ...)
	if ctx.txt then
		ctx.txt = ctx.txt .. "^"
	end
end)

set("pf", function(fmt, ...)
	local ctx = context_or_error()
	if type(fmt) ~= "string" then
		err("Wrong argument to std.pf: " .. tostring(fmt), 2)
		return
	end
	append(ctx, string.format(fmt, ...))
end)

set("pclr", function()
	local ctx = std.cctx()
	if ctx then
		ctx.txt = nil
	end
end)

set("pget", function()
	local ctx = std.cctx()
	return ctx and ctx.txt
end)

-- Appends the texts among the values to `parts`; other values are passed over.
local function add_texts(parts, ...)
	for i = 1, select("#", ...) do
		local s = select(i, ...)
		if type(s) == "string" then
			parts[#parts + 1] = s
		end
	end
	return parts
end

set("cat", function(v, ...)
	if v == nil or v == false then
		return nil
	end
	if type(v) ~= "string" then
		err("Wrong parameter to std.cat: " .. tostring(v), 2)
		v = tostring(v)
	end
	return table.concat(add_texts({ v }, ...))
end)

set("par", function(sep, ...)
	local parts = add_texts({}, ...)
	if #parts == 0 then
		return nil
	end
	return table.concat(parts, sep)
end)

-- the call rule

local function judge(ctx, a, b)
	if b == nil and (a == nil or type(a) == "boolean") then
		local verdict = a
		if verdict == nil then
			verdict = true
		end
		return ctx.txt, verdict, a
	end
	local verdict = b
	if verdict == nil then
		verdict = true
	end
	return a, verdict, b
end

-- A handler that raises must not leave its context on the stack, or every
-- later command would print into it.
-- Under DEBUG an error keeps the traceback of the place it was raised: the
-- handler's protected call below raises it again, and a traceback taken
-- then would show only the runtime.
local traceback = debug.traceback

local function with_traceback(e)
	if type(e) == "string" and traceback and not e:find("\nstack traceback:\n", 1, true) then
		return traceback(e, 2)
	end
	return e
end

local function protected_call(f, o, ...)
	if not rawget(_G, "DEBUG") then
		return pcall(f, o, ...)
	end
	local args = { n = select("#", ...), ... }
	return xpcall(function()
		return f(o, unpack(args, 1, args.n))
	end, with_traceback)
end

local function run_handler(o, f, ...)
	std.callpush(o)
	local top = std.call_top
	local ok, a, b = protected_call(f, o, ...)
	local ctx = std.call_ctx[top]
	while std.call_top >= top do
		std.call_ctx[std.call_top] = nil
		std.call_top = std.call_top - 1
	end
	if not ok then
		error(a, 0)
	end
	return judge(ctx, a, b)
end

-- The method of a table, with its type already checked.
local function table_method(o, name, ...)
	local v = o[name]
	local t = type(v)
	if v == nil then
		return
	elseif t == "string" or t == "boolean" or t == "table" then
		return v, true
	elseif t == "function" then
		return run_handler(o, v, ...)
	end
	err_in(o, name, "Method not string nor function:" .. tostring(name))
end

local function method(o, name, ...)
	if type(o) ~= "table" then
		err("Call on non table object:" .. tostring(name), 2)
		return
	end
	return table_method(o, name, ...)
end
set("method", method)

local function trim_bytes(s, set)
	local first, last = 1, #s
	while first <= last and set[s:byte(first)] do
		first = first + 1
	end
	while last >= first and set[s:byte(last)] do
		last = last - 1
	end
	if first == 1 and last == #s then
		return s
	end
	return s:sub(first, last)
end

std.trim_bytes = trim_bytes -- for the text helpers (core/strings.lua)

local TRIMMED = { [94] = true, [10] = true, [13] = true, [9] = true, [32] = true } -- ^ \n \r \t space

-- Handler texts are trimmed on every call: scanning bytes is much cheaper
-- than patterns, of which one anchored at the end is slow.
local function strip_handler_text(s)
	return trim_bytes(s, TRIMMED)
end

set("call", function(o, name, ...)
	if type(o) ~= "table" then
		err("Call on non table object: " .. tostring(name), 2)
		return
	end
	local txt, verdict, given = table_method(o, name, ...)
	if std.strip_call and type(txt) == "string" then
		txt = strip_handler_text(txt)
	elseif txt == false then
		txt = nil
	end
	return txt, verdict, given
end)

set("savepath", function()
	return "./"
end)

-- additions to the language's libraries

math.pow = math.pow or function(x, n)
	return x ^ n
end

math.round = function(x, n)
	n = n or 0
	if n == 0 then
		return math.floor(x + 0.5)
	end
	local m = 10 ^ n
	return math.floor(x * m + 0.5) / m
end

table.maxn = table.maxn or rawget(_G, "table_get_maxn") or function(t)
	local n = 0
	for k in pairs(t) do
		if type(k) == "number" and k > n then
			n = k
		end
	end
	return n
end
string.gfind = string.gfind or string.gmatch
math.mod = math.mod or math.fmod
math.log10 = math.log10 or function(x)
	return math.log(x, 10)
end

local lua51 = _VERSION == "Lua 5.1"

-- Under 5.1 tables have no collection hook, so a userdata stands in for them.
set("proxy", function(o)
	if lua51 and std.newproxy then
		local u = std.newproxy(true)
		local mt = getmetatable(u)
		mt.__index = o
		mt.__newindex = o
		mt.__tostring = function()
			return tostring(o)
		end
		mt.__gc = function()
			local omt = getmetatable(o)
			if omt and omt.__gc then
				omt.__gc(o)
			end
		end
		return u
	end
	rawset(o, "__proxy_type", true)
	return o
end)

set("is_proxy", function(t)
	return type(t) == "userdata" or (type(t) == "table" and rawget(t, "__proxy_type") == true)
end)

-- sections, modules and includes

-- The flag is put back even when fn raises, or an error inside an include
-- would mark every later hook for unloading.
set("section", function(name, fn, ...)
	local key = "__in_" .. name
	local prev = std[key]
	std[key] = true
	local res = { pcall(fn, ...) }
	std[key] = prev or false
	if not res[1] then
		error(res[2], 0)
	end
	return res[2], res[3]
end)

local function run_file(f)
	local chunk, msg = std.loadfile(f)
	if not chunk then
		error(msg, 0)
	end
	return chunk()
end

local function load_once(kind, registry, f, run)
	if std.game and not std.__in_gamefile then
		err("Use " .. kind .. "() only in global context", 3)
		return
	end
	if type(f) ~= "string" then
		err("Wrong argument to " .. kind .. "(): " .. tostring(f), 3)
		return
	end
	if not f:find("%.lua$") then
		f = f .. ".lua"
	end
	if registry[f] then
		return
	end
	registry[f] = true
	return run(f)
end

local function pack(...)
	return { n = select("#", ...), ... }
end

-- A module runs once for the runtime's life (loadmod and require alike), so
-- the hooks it registers must outlive the include that may have loaded it:
-- `done` drops an include's hooks, and the module would not run again.
local function outside_include(fn, ...)
	local prev = std.__in_include
	std.__in_include = false
	local res = pack(pcall(fn, ...))
	std.__in_include = prev
	if not res[1] then
		error(res[2], 0)
	end
	return unpack(res, 2, res.n)
end

local plain_require = require

local function readable(path)
	local f = io.open(path, "r")
	if f then
		f:close()
	end
	return f ~= nil
end

-- The name of the runtime's module for a file the game folder lacks: one
-- beside the core, or one of the host bridge's. It is run as `require`
-- runs it, so that loadmod and require of one module run it once.
local function runtime_module(file)
	if not runtime_dir or readable(file) then
		return nil
	end
	for _, dir in ipairs { runtime_dir, runtime_dir .. "/ext" } do
		if readable(dir .. "/" .. file) then
			return (file:gsub("%.lua$", ""))
		end
	end
end

-- A game's own file comes first, then the runtime's modules.
set("loadmod", function(f)
	return load_once("loadmod", std.modules, f, function(file)
		local module = runtime_module(file)
		if module then
			return outside_include(plain_require, module)
		end
		return outside_include(run_file, file)
	end)
end)

rawset(_G, "require", function(...)
	if not std.__in_include then
		return plain_require(...)
	end
	return outside_include(plain_require, ...)
end)

local function run_include(f)
	return std.section("include", run_file, f)
end

set("include", function(f)
	return load_once("include", std.includes, f, run_include)
end)

-- A save names objects as std "name": one the game no longer has (renamed
-- since the save) is named in the error, at the save's line.
setmetatable(std, {
	__call = function(_, n)
		local o = std.ref(n)
		if o == nil and rawget(std, "__running_save") then
			error("The saved game names an object the game does not have: " .. tostring(n), 2)
		end
		return o
	end,
})
