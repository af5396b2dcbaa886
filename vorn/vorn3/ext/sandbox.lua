-- The boundary between a game and the player's files: changes on disk only
-- below the save and game folders, reads only below those and the runtime's
-- own folder, no programs, no native code, no binary
-- chunks (in load, loadstring, loadfile, dofile, require, the namespace's
-- eval, loadfile, dofile and doencfile, and saved games), and the debug
-- library only under DEBUG. Loaded once, by the init hook of the interface
-- object; off with STANDALONE or without the paths file.
--
-- The originals are kept in upvalues of this chunk only; with `debug` gone
-- nothing reaches them.
local std = vorn
local narvel = std.ref '@narvel'

if STANDALONE or not narvel or not narvel.gamepath then
	return false
end

-- Everything the checks use is taken now, before any game code runs: a game
-- may replace globals and library functions, but not these upvalues.
local realpath = narvel_realpath
local game_path = std.game_path
local save_dir = narvel.savepath and narvel.savepath()
local game_dir = narvel.gamepath()
local runtime_dir = rawget(_G, 'narvel_vornpath') and narvel_vornpath()
-- the host's loader: source text only, whatever the text's first byte seems
local host_compile = rawget(_G, 'narvel_compile')
local type, tostring, error, print, pairs = type, tostring, error, print, pairs
local rawget, rawset, getmetatable = rawget, rawset, getmetatable
local sub, find, byte, gsub, gmatch = string.sub, string.find, string.byte, string.gsub, string.gmatch
local concat = table.concat
local io_read = io.read
-- file methods live in one table that game code can reach and change
local file_methods = getmetatable(io.stdout).__index
local file_read, file_close = file_methods.read, file_methods.close

local function inside(path, dir)
	if type(dir) ~= 'string' then return false end
	local root = realpath(dir)
	if not root then return false end
	if sub(root, -1) ~= '/' then root = root .. '/' end
	return sub(path, 1, #root) == root
end

-- Only names that resolve below the save or the game folder may be changed;
-- reading may also go below the runtime's folder. A name that cannot be
-- resolved entirely is refused. (The host opens the very file checked here,
-- beneath the folder, so nothing that changes meanwhile leads out of it.)
local function allowed(name, reading)
	if type(name) == 'number' then name = tostring(name) end
	if type(name) ~= 'string' then return false end
	-- the C library stops at a NUL byte, the path resolver may not
	if find(name, '\0', 1, true) then return false end
	local path = realpath(name)
	if type(path) ~= 'string' then return false end
	if reading and inside(path, runtime_dir) then return true end
	if not realpath(save_dir or '') then return false end
	return inside(path, save_dir) or inside(path, game_dir)
end

-- Raised directly, not through err: noerror must not turn a refusal into
-- a warning after which the operation goes ahead.
local function deny(what, detail)
	-- level 3: the game's line that called the wrapped function
	error('Access denied (' .. what .. '): ' .. detail, 3)
end

local function text(v)
	return tostring(v)
end

------------------------------------------------------------------------
-- Files

local io_open, io_output = io.open, io.output
local os_remove, os_rename = os.remove, os.rename

local function writes(mode)
	return type(mode) == 'string' and find(mode, '[aw+]') ~= nil
end

-- The C library's modes only: r, w or a, then at most "+" and "b".
local MODES = {}
for _, m in pairs { 'r', 'w', 'a' } do
	for _, rest in pairs { '', '+', 'b', '+b', 'b+' } do MODES[m .. rest] = true end
end

-- The name tested is the very name opened.
io.open = function(name, mode, ...)
	local real = game_path(name)
	if mode ~= nil and not MODES[mode] then
		error("bad argument #2 to 'open' (invalid mode)", 2)
	end
	if writes(mode) then
		if not allowed(real) then deny('write', text(name)) end
	elseif type(real) == 'string' and not allowed(real, true) then
		deny('read', text(name))
	end
	return io_open(real, mode, ...)
end

local io_lines, io_input = io.lines, io.input

io.lines = function(name, ...)
	if name ~= nil and not allowed(name, true) then
		deny('read', text(name))
	end
	return io_lines(name, ...)
end

io.input = function(file, ...)
	if (type(file) == 'string' or type(file) == 'number') and not allowed(file, true) then
		deny('read', text(file))
	end
	return io_input(file, ...)
end

-- The language takes a number where it wants a name, so numbers are names too.
local function is_name(v)
	return type(v) == 'string' or type(v) == 'number'
end

io.output = function(file, ...)
	if is_name(file) and not allowed(file) then
		deny('output', text(file))
	end
	return io_output(file, ...)
end

os.remove = function(name, ...)
	if is_name(name) and not allowed(name) then
		deny('remove', text(name))
	end
	return os_remove(name, ...)
end

os.rename = function(old, new, ...)
	if not allowed(old) or not allowed(new) then
		deny('rename', text(old) .. ', ' .. text(new))
	end
	return os_rename(old, new, ...)
end

------------------------------------------------------------------------
-- Programs and temporary files

local function refuse(what)
	return function(command)
		if command == nil then
			print('Warning: trying to do ' .. what)
		else
			print('Warning: trying to do ' .. what .. ': ' .. text(command))
		end
	end
end

os.execute = refuse 'os.execute'
io.popen = refuse 'io.popen'
os.tmpname = function() print 'Warning: trying to do os.tmpname' end
io.tmpfile = function() print 'Warning: trying to do io.tmpfile' end

------------------------------------------------------------------------
-- Chunks: source text only. A binary chunk is unchecked machine-level
-- input to the interpreter and would undo everything above.

local loadstring_orig = loadstring
local load_orig = load
local setfenv_orig = setfenv

local function is_binary(src)
	return byte(src, 1) == 27
end

local function gather(chunk)
	if type(chunk) == 'string' then return chunk end
	local parts = {}
	while true do
		local piece = chunk()
		if piece == nil or piece == '' then break end
		if type(piece) ~= 'string' then return nil, 'reader function must return a string' end
		parts[#parts + 1] = piece
	end
	return concat(parts)
end

local function compile(src, name, env)
	if is_binary(src) then
		return nil, 'attempt to load a binary chunk'
	end
	if host_compile then
		if env == nil then return host_compile(src, name) end
		return host_compile(src, name, env)
	end
	if setfenv_orig and loadstring_orig then
		local f, e = loadstring_orig(src, name)
		if f and env ~= nil then setfenv_orig(f, env) end
		return f, e
	end
	-- an explicit nil env would leave the chunk with no globals at all
	if env == nil then return load_orig(src, name, 't') end
	return load_orig(src, name, 't', env)
end

local function safe_load(chunk, name, _, env)
	local src, e = gather(chunk)
	if not src then return nil, e end
	return compile(src, name or (type(chunk) == 'string' and chunk) or '=(load)', env)
end

local function read_file(name)
	if name == nil then return io_read('*a') end
	if not allowed(name, true) then return nil, 'Access denied (read): ' .. text(name) end
	local f, e = io_open(name, 'rb')
	if not f then return nil, e end
	local src = file_read(f, '*a')
	file_close(f)
	return src
end

local function safe_loadfile(name, _, env)
	local src, e = read_file(name)
	if not src then return nil, e end
	-- as the language's own loadfile: a UTF-8 mark and a "#!" line are skipped
	if sub(src, 1, 3) == '\239\187\191' then src = sub(src, 4) end
	if sub(src, 1, 1) == '#' then src = '--' .. src end
	return compile(src, '@' .. (name or 'stdin'), env)
end

local function safe_dofile(name)
	local f, e = safe_loadfile(name)
	if not f then error(e, 0) end
	return f()
end

-- The host compiles whatever an encoded file decodes to, binary chunks too.
-- Its form: the magic "NRVLENC1", then byte i (from 0) XOR (0xA7 + 73 * i);
-- a decoded ESC (27) as the first byte is therefore 0xBC right after the magic.
local ENCODED_MAGIC = 'NRVLENC1'
local ENCODED_ESC = 188

local function encoded_binary(name)
	local f = io_open(name, 'rb')
	if not f then return false end
	local head = file_read(f, #ENCODED_MAGIC + 1)
	file_close(f)
	return type(head) == 'string' and sub(head, 1, #ENCODED_MAGIC) == ENCODED_MAGIC
		and byte(head, #ENCODED_MAGIC + 1) == ENCODED_ESC
end

local doencfile_orig = rawget(_G, 'doencfile')
if doencfile_orig then
	-- checked and run under one name, the one that opening it would open
	local function safe_doencfile(name, ...)
		name = game_path(name)
		if type(name) == 'string' and encoded_binary(name) then
			error('attempt to load a binary chunk', 2)
		end
		return doencfile_orig(name, ...)
	end
	rawset(_G, 'doencfile', safe_doencfile)
	std.doencfile = safe_doencfile
end

load = safe_load
if loadstring then loadstring = function(s, name) return safe_load(s, name) end end
loadfile = safe_loadfile
dofile = safe_dofile
std.eval = loadstring or load
std.loadfile = safe_loadfile
std.dofile = safe_dofile

------------------------------------------------------------------------
-- Modules: Lua files only, found along the path the host set.

local pkg = package
local searchers = pkg.searchers or pkg.loaders

local function search_lua(modname)
	local file = gsub(modname, '%.', '/')
	local tried = {}
	for template in gmatch(pkg.path, '[^;]+') do
		local path = gsub(template, '%?', file)
		local f = io_open(path, 'r')
		if f then
			f:close()
			local chunk, e = safe_loadfile(path)
			if not chunk then
				error("error loading module '" .. modname .. "' from file '" .. path .. "':\n\t" .. e, 0)
			end
			return chunk, path
		end
		tried[#tried + 1] = "\n\tno file '" .. path .. "'"
	end
	return concat(tried)
end

local preload = pkg.preload
for k in pairs(preload) do preload[k] = nil end
pkg.preload = {}
pkg.cpath = ''
pkg.loadlib = nil
for i = #searchers, 3, -1 do searchers[i] = nil end
searchers[2] = search_lua

local loaded = pkg.loaded
loaded.package = nil
loaded.ffi = nil
for name in pairs(loaded) do
	if type(name) == 'string' and find(name, '^jit%.') then loaded[name] = nil end
end
rawset(_G, 'package', nil)

------------------------------------------------------------------------
-- Debugging

-- Besides the library itself, namespace members that hold it or one of its
-- functions (other than getinfo, which the core uses) go too.
local function is_debug_member(v, lib)
	if v == lib then return true end
	for name, f in pairs(lib) do
		if v == f and name ~= 'getinfo' then return true end
	end
	return false
end

-- What the namespace's getinfo tells game code: where a function or a level
-- of the stack is in the source, nothing more. No function values (with them
-- a finalizer could find out where the running check is), no locals.
local WHERE = { source = true, short_src = true, what = true, currentline = true,
	linedefined = true, lastlinedefined = true, name = true, namewhat = true, nups = true }

local function where_getinfo(getinfo)
	return function(a, b, c)
		-- a thread first, as the library takes it, is not for games
		if type(a) == 'thread' then return nil end
		if type(a) ~= 'number' and type(a) ~= 'function' then return nil end
		if type(a) == 'number' then a = a + 1 end
		local what = type(b) == 'string' and gsub(b, '[^Sln]', '') or 'Sln'
		local info = getinfo(a, what)
		if type(info) ~= 'table' then return info end
		local out = {}
		for k, v in pairs(info) do
			if WHERE[k] then out[k] = v end
		end
		return out
	end
end

-- Code that still reads the global `debug` for error positions keeps working
-- with a stand-in that holds getinfo alone (which the namespace offers anyway).
local function errors_need_global_debug()
	local noerror = std.noerror
	std.noerror = false
	local _, e = pcall(std.err, 'probe', 1)
	std.noerror = noerror
	return tostring(e):find("global 'debug'", 1, true) ~= nil
end

if not DEBUG then
	local lib = debug
	loaded.debug = nil
	rawset(_G, 'debug', nil)
	for k, v in pairs(std) do
		if is_debug_member(v, lib) then std[k] = nil end
	end
	local safe_getinfo = where_getinfo(lib.getinfo)
	std.getinfo = safe_getinfo
	if errors_need_global_debug() then
		rawset(_G, 'debug', { getinfo = safe_getinfo })
	end
end

------------------------------------------------------------------------
-- Loading a saved game

-- The core tells a text save from bytecode with the string and file methods
-- and globals that game code can replace. A load rebuilds the game from its
-- files anyway, so before it they go back to what they were right now.
local function copy(t)
	local c = {}
	for k, v in pairs(t) do c[k] = v end
	return c
end

local string_meta = getmetatable('')
local pristine = {
	{ _G, { io = io, string = string, type = type, tostring = tostring } },
	{ io, copy(io) },
	{ string, copy(string) },
	{ string_meta, { __index = string_meta.__index } },
	{ file_methods, copy(file_methods) },
}

local function restore_libraries()
	for i = 1, #pristine do
		local target, values = pristine[i][1], pristine[i][2]
		for k, v in pairs(values) do rawset(target, k, v) end
	end
end

local core_load = std.load
if core_load then
	std.load = function(...)
		restore_libraries()
		return core_load(...)
	end
end

return true
