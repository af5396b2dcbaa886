-- What a game may do to the player's machine. A game is downloaded code: once
-- `vorn.sandbox` has run (the first `init` runs it and then drops it), game
-- scripts
--   - change files only below the save folder and the game folder
--     ("Access denied (write|remove|rename|output): NAME" otherwise);
--   - read files only below the game, save and runtime folders (opening one
--     elsewhere answers nil and "Access denied (read): NAME", as a failed
--     open does; the functions that raise on a missing file raise that);
--   - run no program, make no temporary file and cannot end the host
--     (os.execute, io.popen, os.tmpname, io.tmpfile, os.exit print a warning
--     and do nothing);
--   - compile source text only: load, loadstring, loadfile, dofile, require
--     and the namespace's eval refuse precompiled chunks;
--   - load no native code: the module table is gone, native search paths
--     are empty, nothing is preloaded;
--   - see no debug library, unless the host sets DEBUG.
-- Under STANDALONE nothing is installed.
--
-- A name is judged by the path the host's narvel_realpath resolves it to
-- (symbolic links followed, ".." folded, a missing tail kept), so links
-- inside the two folders that point out are refused. Everything the checks
-- use is taken when the sandbox is installed, before any game code runs: a
-- game that replaces globals, library functions or the string metatable
-- changes nothing here, and the originals live only in upvalues of this
-- chunk, which nothing can reach once the debug library is gone.
local vorn = vorn

local function install()
	if rawget(_G, 'STANDALONE') then
		return false
	end

	local type, tostring, error, print, pairs = type, tostring, error, print, pairs
	local rawget, rawset, select = rawget, rawset, select
	local sub, find, byte, gsub, gmatch = string.sub, string.find, string.byte, string.gsub, string.gmatch
	local concat = table.concat
	local realpath = rawget(_G, 'narvel_realpath')
	local savepath = rawget(_G, 'narvel_savepath')
	local gamepath = rawget(_G, 'narvel_gamepath')
	local vornpath = rawget(_G, 'narvel_vornpath')

	local function folder(f)
		if type(f) ~= 'function' then
			return nil
		end
		local dir = f()
		if type(dir) ~= 'string' then
			return nil
		end
		return dir
	end

	local save_dir = folder(savepath)
	local game_dir = folder(gamepath)
	local vorn_dir = folder(vornpath)

	local function resolve(name)
		if type(name) == 'number' then
			name = tostring(name)
		end
		if type(name) ~= 'string' or type(realpath) ~= 'function' then
			return nil
		end
		-- the C library stops at a NUL byte; the path it would open is not
		-- the one judged
		if find(name, '\0', 1, true) then
			return nil
		end
		local path = realpath(name)
		if type(path) ~= 'string' then
			return nil
		end
		return path
	end

	-- Whether the resolved path lies strictly below the folder.
	local function below(path, dir)
		local root = resolve(dir)
		if not root then
			return false
		end
		if sub(root, -1) ~= '/' then
			root = root .. '/'
		end
		return #path > #root and sub(path, 1, #root) == root
	end

	-- Changes are allowed below the save folder or the game folder, and only
	-- while the save folder itself resolves.
	local function writable(name)
		local path = resolve(name)
		if not path or not resolve(save_dir) then
			return false
		end
		return below(path, save_dir) or below(path, game_dir)
	end

	local function readable(name)
		local path = resolve(name)
		if not path then
			return false
		end
		return below(path, game_dir) or below(path, save_dir) or below(path, vorn_dir)
	end

	local function text(v)
		return tostring(v)
	end

	-- Raised at the game's line that called the wrapped function (level 3:
	-- this function, the wrapper, its caller).
	local function deny(what, detail)
		error('Access denied (' .. what .. '): ' .. detail, 3)
	end

	local function is_name(v)
		return type(v) == 'string' or type(v) == 'number'
	end

	------------------------------------------------------------------
	-- Files

	local io_open, io_lines, io_input, io_output = io.open, io.lines, io.input, io.output
	local os_remove, os_rename = os.remove, os.rename
	local originals, safe = {}, {}

	local function replace(lib, name, f)
		local old = rawget(lib, name)
		if old ~= nil then
			originals[#originals + 1] = old
			safe[#safe + 1] = f
		end
		rawset(lib, name, f)
	end

	local function writes(mode)
		if type(mode) == 'number' then
			mode = tostring(mode)
		end
		return type(mode) == 'string' and find(mode, '[aw+]') ~= nil
	end

	replace(io, 'open', function(name, mode, ...)
		if writes(mode) then
			if not writable(name) then
				deny('write', text(name))
			end
		elseif not readable(name) then
			return nil, 'Access denied (read): ' .. text(name)
		end
		return io_open(name, mode, ...)
	end)

	replace(io, 'lines', function(name, ...)
		if name ~= nil and not readable(name) then
			deny('read', text(name))
		end
		return io_lines(name, ...)
	end)

	replace(io, 'input', function(file, ...)
		if is_name(file) and not readable(file) then
			deny('input', text(file))
		end
		return io_input(file, ...)
	end)

	replace(io, 'output', function(file, ...)
		if is_name(file) and not writable(file) then
			deny('output', text(file))
		end
		return io_output(file, ...)
	end)

	replace(os, 'remove', function(name, ...)
		if not writable(name) then
			deny('remove', text(name))
		end
		return os_remove(name, ...)
	end)

	replace(os, 'rename', function(old, new, ...)
		if not writable(old) or not writable(new) then
			deny('rename', text(old) .. ', ' .. text(new))
		end
		return os_rename(old, new, ...)
	end)

	-- A folder may be listed where its files may be read, and the three
	-- folders themselves too.
	local function listable(dir)
		local path = resolve(dir)
		if not path then
			return false
		end
		return readable(dir) or path == resolve(game_dir) or path == resolve(save_dir)
			or path == resolve(vorn_dir)
	end

	local host_readdir = rawget(_G, 'narvel_readdir')
	if type(host_readdir) == 'function' then
		replace(_G, 'narvel_readdir', function(dir, ...)
			if not listable(dir) then
				return nil
			end
			return host_readdir(dir, ...)
		end)
	end

	------------------------------------------------------------------
	-- Programs, temporary files, the end of the host

	local function warn(what)
		return function(...)
			if select('#', ...) == 0 or (...) == nil then
				print('Warning: trying to do ' .. what)
			else
				print('Warning: trying to do ' .. what .. ': ' .. text((...)))
			end
		end
	end

	replace(os, 'execute', warn 'os.execute')
	replace(io, 'popen', warn 'io.popen')
	replace(os, 'exit', function() print 'Warning: trying to do os.exit' end)
	replace(os, 'tmpname', function() print 'Warning: trying to do os.tmpname' end)
	replace(io, 'tmpfile', function() print 'Warning: trying to do io.tmpfile' end)

	------------------------------------------------------------------
	-- Chunks: source text only. A precompiled chunk is unchecked input to
	-- the interpreter's machine and would undo everything above.

	local loadstring_orig = rawget(_G, 'loadstring')
	local load_orig = load
	local setfenv_orig = rawget(_G, 'setfenv')
	local file_methods = getmetatable(io.stdout).__index
	local file_read, file_close = file_methods.read, file_methods.close
	local io_read = io.read

	local function gather(chunk)
		if type(chunk) == 'string' then
			return chunk
		end
		if type(chunk) ~= 'function' then
			return nil, 'bad argument to load (string or function expected)'
		end
		local parts = {}
		while true do
			local piece = chunk()
			if piece == nil or piece == '' then
				break
			end
			if type(piece) ~= 'string' then
				return nil, 'reader function must return a string'
			end
			parts[#parts + 1] = piece
		end
		return concat(parts)
	end

	-- The host's text-only compiler, where it has one, looks at the first
	-- byte in C.
	local host_compile = rawget(_G, 'narvel_compile')

	local function compile(src, name, env)
		if byte(src, 1) == 27 then
			return nil, 'attempt to load a binary chunk'
		end
		if type(host_compile) == 'function' then
			if env == nil then
				return host_compile(src, name)
			end
			return host_compile(src, name, env)
		end
		if setfenv_orig and loadstring_orig then
			local f, e = loadstring_orig(src, name)
			if f and env ~= nil then
				setfenv_orig(f, env)
			end
			return f, e
		end
		-- an explicit nil env would leave the chunk without globals
		if env == nil then
			return load_orig(src, name, 't')
		end
		return load_orig(src, name, 't', env)
	end

	local function safe_load(chunk, name, _, env)
		local src, e = gather(chunk)
		if not src then
			return nil, e
		end
		if name == nil then
			name = type(chunk) == 'string' and chunk or '=(load)'
		end
		return compile(src, name, env)
	end

	local function safe_loadstring(src, name)
		if type(src) == 'number' then
			src = tostring(src)
		end
		if type(src) ~= 'string' then
			return nil, 'bad argument to loadstring (string expected)'
		end
		return compile(src, name or src)
	end

	local function read_source(name)
		if name == nil then
			return io_read('*a')
		end
		if not readable(name) then
			return nil, 'Access denied (read): ' .. text(name)
		end
		local f, e = io_open(name, 'rb')
		if not f then
			return nil, e
		end
		local src = file_read(f, '*a')
		file_close(f)
		return src or ''
	end

	local function safe_loadfile(name, _, env)
		local src, e = read_source(name)
		if not src then
			return nil, e
		end
		-- as the language's own loadfile: a UTF-8 mark and a "#" line go
		if sub(src, 1, 3) == '\239\187\191' then
			src = sub(src, 4)
		end
		if sub(src, 1, 1) == '#' then
			src = '--' .. src
		end
		return compile(src, '@' .. (name == nil and 'stdin' or text(name)), env)
	end

	local function safe_dofile(name)
		local f, e = safe_loadfile(name)
		if not f then
			-- a refusal names the caller's line; a compiler message has its own
			local refused = find(e, '^Access denied') or e == 'attempt to load a binary chunk'
			error(e, refused and 2 or 0)
		end
		return f()
	end

	replace(_G, 'load', safe_load)
	if loadstring_orig then
		replace(_G, 'loadstring', safe_loadstring)
	end
	replace(_G, 'loadfile', safe_loadfile)
	replace(_G, 'dofile', safe_dofile)
	vorn.eval = loadstring_orig and safe_loadstring or safe_load

	-- Encoded game files: the host refuses precompiled ones; the name must
	-- be one a game may read.
	local doencfile_orig = rawget(_G, 'doencfile')
	if type(doencfile_orig) == 'function' then
		replace(_G, 'doencfile', function(name, ...)
			if not readable(name) then
				deny('read', text(name))
			end
			return doencfile_orig(name, ...)
		end)
	end

	------------------------------------------------------------------
	-- Modules: source files found along the search path the host set,
	-- read where a game may read.

	local pkg = package
	local searchers = pkg.searchers or pkg.loaders
	local lua_path = pkg.path

	local function search_lua(modname)
		if type(modname) ~= 'string' or find(modname, '\0', 1, true) then
			return '\n\tno usable module name'
		end
		local file = gsub(modname, '%.', '/')
		local tried = {}
		for template in gmatch(lua_path, '[^;]+') do
			local path = gsub(template, '%?', (gsub(file, '%%', '%%%%')))
			if readable(path) then
				local f = io_open(path, 'r')
				if f then
					file_close(f)
					local chunk, e = safe_loadfile(path)
					if not chunk then
						error("error loading module '" .. modname .. "' from file '" .. path .. "':\n\t" .. text(e), 0)
					end
					return chunk, path
				end
			end
			tried[#tried + 1] = "\n\tno file '" .. path .. "'"
		end
		return concat(tried)
	end

	local preload = pkg.preload
	for k in pairs(preload) do
		preload[k] = nil
	end
	pkg.preload = {}
	pkg.cpath = ''
	pkg.loadlib = nil
	if searchers then
		for i = #searchers, 3, -1 do
			searchers[i] = nil
		end
		searchers[2] = search_lua
	end
	local loaded = pkg.loaded
	loaded.package = nil
	loaded.ffi = nil
	for name in pairs(loaded) do
		if type(name) == 'string' and find(name, '^jit%.') then
			loaded[name] = nil
		end
	end
	rawset(_G, 'package', nil)

	------------------------------------------------------------------
	-- The debug library (getinfo stays in the namespace, taken by the
	-- kernel, for positions in messages)

	if not rawget(_G, 'DEBUG') then
		local lib = rawget(_G, 'debug')
		if type(lib) == 'table' then
			for _, f in pairs(lib) do
				originals[#originals + 1] = f
				safe[#safe + 1] = false
			end
			originals[#originals + 1] = lib
			safe[#safe + 1] = false
		end
		loaded.debug = nil
		rawset(_G, 'debug', nil)
		if type(lib) == 'table' then
			for i = 1, #originals do
				if originals[i] == lib.getinfo then
					safe[i] = lib.getinfo
				end
			end
		end
	end

	-- Members of the namespace that still hold an original (the kernel keeps
	-- aliases of the libraries it uses) now hold the safe form, or go.
	local swap = {}
	for i = 1, #originals do
		swap[originals[i]] = safe[i]
	end
	for k, v in pairs(vorn) do
		local s = swap[v]
		if s ~= nil then
			vorn[k] = s or nil
		end
	end
	return true
end

-- Installed once: `init` calls it, then drops it. Called plainly or as a
-- method of the namespace.
vorn.sandbox = function()
	return install()
end
