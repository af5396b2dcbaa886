-- Saving and loading. A save file is a Lua script: the setting (start file, extra
-- game files), constructor calls for dynamic objects, then assignments of every
-- variable. Declared values stay in the game's files, so saves stay small and
-- survive changes of the game's texts.
--
-- Members defined here: save, load, save_text, load_text, save_var, save_members, save_table,
-- deref_str, varname, replace_file, and the method save of obj (lists save with their own
-- __save, in list.lua).
local std = vorn

local type, pairs, tostring, tonumber = type, pairs, tostring, tonumber
local string, table, io, os = string, table, io, os
-- The host's loader compiles source text only, whatever game code has done to
-- the string library; a runtime without that host falls back to the language's.
local compile = rawget(_G, 'narvel_compile') or rawget(_G, 'loadstring') or load
-- taken before game code could replace them: they tell a save from what is none
local byte, find, sub = string.byte, string.find, string.sub

-- The identifier rule (reserved words included) is the dump's; strings are
-- written on one line, the same text on every Lua (core/quoting.lua).
local is_identifier = std.is_identifier
local quote = std.quote_line

local number_text = std.saved_number_text

local function integer_text(n)
	if n == math.floor(n) and n > -2^53 and n < 2^53 then
		return string.format("%d", n)
	end
	return number_text(n)
end

function std.varname(k, ...)
	if k == std then k = ... end
	if type(k) == 'number' then
		return "[" .. integer_text(k) .. "]"
	end
	if is_identifier(k) then
		return "." .. k
	end
	return "[" .. quote(tostring(k)) .. "]"
end

-- A global's name as a save writes it: one that is no identifier (a game
-- reaches it only through _G) is written as _G["..."], so its line loads.
function std.global_expr(name, ...)
	if name == std then name = ... end
	if is_identifier(name) then
		return name
	end
	return "_G" .. std.varname(name)
end

-- Object names as written, quoted once each: every link of every screen
-- writes its object's name.
local quoted_names = {}

function std.deref_str(o, ...)
	if o == std then o = ... end
	local n = std.deref(o)
	if type(n) == 'number' then return integer_text(n) end
	if type(n) == 'string' then
		local q = quoted_names[n]
		if not q then
			q = quote(n)
			quoted_names[n] = q
		end
		return q
	end
end

local function object_ref(o)
	local n = std.deref(o)
	if type(n) == 'number' then return "std(" .. integer_text(n) .. ")" end
	if type(n) == 'string' then return "std " .. quote(n) end
end

local function userdata_saver(v)
	local ok, fn = pcall(function() return v.__save end)
	if ok and type(fn) == 'function' then return fn end
end

local function save_function(vv, fp, n)
	local name = std.functions[vv]
	if name and name ~= n then
		fp:write(n, " = ", name, "\n")
		return
	end
	std.err("Can not save variable (function): " .. n, 3)
end

local function save_tablevalue(vv, fp, n)
	local name = std.tables[vv]
	if name and name ~= n then
		fp:write(n, " = ", name, "\n")
	elseif std.is_obj(vv) then
		local r = object_ref(vv)
		if not r then
			std.err("Can not deref object:" .. tostring(vv), 3)
			return
		end
		fp:write(n, " = ", r, "\n")
	elseif type(vv.__save) == 'function' then
		vv:__save(fp, n)
	else
		fp:write(n, " = ", std.dump(vv, true), "\n")
		-- Met again later in this save (two objects that share a table), it
		-- is written as this place, so that it stays one table after a load.
		if std.tables[vv] == nil then std.tables[vv] = n end
	end
end

function std.save_var(vv, fp, n, ...)
	if vv == std and type(n) ~= 'string' then vv, fp, n = fp, n, ... end
	local t = type(vv)
	if t == 'boolean' then
		fp:write(n, " = ", tostring(vv), "\n")
	elseif t == 'number' then
		fp:write(n, " = ", number_text(vv), "\n")
	elseif t == 'string' then
		fp:write(n, " = ", quote(vv), "\n")
	elseif t == 'nil' then
		fp:write(n, " = nil\n")
	elseif t == 'function' then
		save_function(vv, fp, n)
	elseif t == 'table' then
		save_tablevalue(vv, fp, n)
	elseif t == 'userdata' and userdata_saver(vv) then
		userdata_saver(vv)(vv, fp, n)
	else
		std.err("Can not save var: " .. n, 2)
	end
end

function std.save_members(t, fp, n, ...)
	if t == std and type(n) ~= 'string' then t, fp, n = fp, n, ... end
	for k, v in pairs(t) do
		if type(k) == 'number' or type(k) == 'string' then
			std.save_var(v, fp, n .. std.varname(k))
		end
	end
end

function std.save_table(t, fp, n, ...)
	if t == std and type(n) ~= 'string' then t, fp, n = fp, n, ... end
	fp:write(n, " = {}\n")
	std.save_members(t, fp, n)
end

-- The arguments are kept as a plain table: a nil between them is a hole, where
-- the length operator may stop.
local function argument_count(args)
	local n = args.n or 0
	for k in pairs(args) do
		if type(k) == 'number' and k > n and k == math.floor(k) then n = k end
	end
	return n
end

local function constructor_line(o, fp)
	local d = rawget(o, '__dynamic')
	local fname = type(d.fn) == 'function' and std.functions[d.fn]
	if not fname then
		std.err("Error while saving dynamic object: " .. tostring(o), 3)
		return
	end
	local args = {}
	for i = 1, argument_count(d.arg) do
		local a = d.arg[i]
		if a == o then
			std.err("Error while saving dynamic object: " .. tostring(o) .. " Argument is self-obj.", 3)
			return
		end
		local text = a == nil and "nil" or std.dump(a, true, true)
		if text == "" then
			-- dump writes nothing for a value it cannot write (a thread): the
			-- line would not compile, and the whole save could never be loaded
			std.err("Error while saving dynamic object: " .. tostring(o), 3)
			return
		end
		args[#args + 1] = ", " .. text
	end
	local nam = std.deref(o)
	fp:write("std.new(", fname, table.concat(args))
	if type(nam) == 'number' then
		fp:write("):__renam(", integer_text(nam), ")\n")
	else
		fp:write(")\n")
	end
end

-- Sorted so that a save of an unchanged game gives the same file every time:
-- numbers first, then strings (plain sorts; a comparator costs much on big worlds).
local function sorted_keys(t)
	local numbers, strings = {}, {}
	for k in pairs(t) do
		if type(k) == 'number' then
			numbers[#numbers + 1] = k
		elseif type(k) == 'string' then
			strings[#strings + 1] = k
		end
	end
	table.sort(numbers)
	table.sort(strings)
	for i = 1, #strings do numbers[#numbers + 1] = strings[i] end
	return numbers
end

-- A declared object is only a reference, which the game's files give again;
-- of the declared values only changed lists need writing.
local function changed_declared(v)
	return std.dirty(v) and not std.is_obj(v)
end

-- The runtime's own `dirty` says false for anything but a table: the fields
-- of an untouched object need no call then, which matters in big worlds.
local builtin_dirty = std.dirty

-- The names of the fields to write: one sorted run over variables and changed
-- declared lists, since such a list becomes a variable once a save is loaded
-- and its line must stay where it was.
local function saved_fields(s)
	local ro, vars = rawget(s, '__ro') or {}, rawget(s, '__var') or {}
	local fields
	local every = std.dirty ~= builtin_dirty
	for k, v in pairs(ro) do
		if (every or type(v) == 'table') and changed_declared(v) then
			fields = fields or {}
			fields[k] = true
		end
	end
	if next(vars) ~= nil then
		fields = fields or {}
		for k in pairs(vars) do fields[k] = true end
	end
	return fields
end

-- A list put into a variable while the game runs replaces the declared one, but
-- is clean until something changes it; a list saves only when dirty, so it
-- counts as changed from then on (or a load would bring the old one back).
local function mark_assigned_list(v)
	if std.is_obj(v, 'list') and not std.dirty(v) then v:__dirty(true) end
end

local function write_fields(s, fp, n)
	local fields = saved_fields(s)
	if not fields then return end
	local vars, ro = rawget(s, '__var') or {}, rawget(s, '__ro') or {}
	for _, k in ipairs(sorted_keys(fields)) do
		local v
		if vars[k] then
			v = rawget(s, k)
			mark_assigned_list(v)
		else
			v = ro[k]
		end
		std.save_var(v, fp, n .. std.varname(k))
	end
end

local function debug_line(s)
	if std.debug_save then
		std.dprint("Saving: " .. tostring(std.deref(s)))
	end
end

local function save_object(s, fp, n)
	debug_line(s)
	if rawget(s, '__dynamic') then
		constructor_line(s, fp)
	end
	write_fields(s, fp, n)
end

std.obj.save = save_object

-- An untouched object with the standard save writes nothing; skipping it spares
-- building its prefix, which is most of the time a save of a big world takes.
local function writes_nothing(o)
	return o.save == save_object and not std.debug_save and not rawget(o, '__dynamic')
		and not saved_fields(o)
end

local function hook_entries(phase)
	local hooks = std.__mod_hooks and std.__mod_hooks[phase]
	return type(hooks) == 'table' and hooks or {}
end

-- Every save hook writes its part; their results mean nothing here, so all of
-- them run (mod_call would stop at the first that answers).
local function run_save_hooks(fp)
	for _, h in ipairs(hook_entries('save')) do
		local fn = type(h) == 'table' and h.fn or h
		if type(fn) == 'function' then fn(fp) end
	end
end

-- The dynamic objects that a constructor's arguments name, in them or in
-- tables among them.
local function named_dynamic(v, found, seen)
	if type(v) ~= 'table' or seen[v] then return end
	seen[v] = true
	if std.is_obj(v) then
		if rawget(v, '__dynamic') then found[#found + 1] = v end
		return
	end
	for k, x in pairs(v) do
		named_dynamic(k, found, seen)
		named_dynamic(x, found, seen)
	end
end

-- Numbers alone do not give the order of making: after a load they start
-- again from -1, so a new object may take a freed number above an older one.
-- An object whose arguments name another dynamic object comes after it, or
-- on a load its argument would name an object not made yet.
local function made_first(keys)
	local order, placed = {}, {}
	local function place(k)
		if placed[k] then return end
		placed[k] = true
		local found = {}
		named_dynamic(rawget(std.objects[k], '__dynamic').arg, found, {})
		for _, o in ipairs(found) do
			local n = std.deref(o)
			if n ~= nil and std.objects[n] == o then place(n) end
		end
		order[#order + 1] = k
	end
	for _, k in ipairs(keys) do place(k) end
	return order
end

-- What the object part notes of the registry and of the objects that may
-- write something (changes.lua).
local changes = std.__changes

-- The registry's keys in order, kept from the save before while the same
-- keys are registered (the object part keeps them, for the world's
-- initialisation too): the host saves after every step.
local registry_keys = std.registry_keys

-- Registry keys, dynamic ones from -1 down (mostly the order they were made
-- in), each after the dynamic objects its constructor's arguments name.
local function reversed(keys)
	local r, n = {}, #keys
	for i = 1, n do r[i] = keys[n + 1 - i] end
	return r
end

local function registered_keys()
	local dynamic, static = {}, {}
	for _, k in ipairs(registry_keys()) do
		local o = std.objects[k]
		if type(o) == 'table' then
			if rawget(o, '__dynamic') then
				dynamic[#dynamic + 1] = k
			else
				static[#static + 1] = k
			end
		end
	end
	return made_first(reversed(dynamic)), static
end

local function busy(on)
	if type(std.busy) == 'function' then std.busy(on) end
end

-- The game a save belongs to: the title its main file names in a header line
-- "-- $Name: TITLE$" near the top, read once; nil for a game without one.
local identity_read, identity = false, nil
local function game_identity()
	if identity_read then return identity end
	identity_read = true
	local ok, f = pcall(io.open, 'main3.lua', 'rb')
	if not ok or not f then return nil end
	local head = f:read(4096) or ''
	f:close()
	for line in (head .. "\n"):gmatch("([^\n]*)\n") do
		local name = line:match("^%-%-%s*%$Name:%s*(.-)%s*%$%s*\r?$")
		if name and name ~= '' then
			identity = name
			break
		end
	end
	return identity
end

local function one_line(name)
	-- a carriage return would end the comment as a newline does
	return (name:gsub("\n", "\\n"):gsub("\r", "\\r"))
end

local function write_header(fp)
	if type(std.savename) == 'function' then
		local name = std.savename(std)
		if type(name) == 'string' then
			fp:write("-- $Name: ", one_line(name), "$\n")
		end
	end
	local game = game_identity()
	if game then
		fp:write("-- $Game: ", one_line(game), "$\n")
	end
	fp:write("local std = vorn\n")
	if std.startfile then
		fp:write("std:reset(", quote(std.startfile), ")\n", "std 'game':ini()\n")
	end
	for _, f in ipairs(std.files or {}) do
		fp:write("std.gamefile(", quote(f), ")\n")
	end
end

local function prefix_of(k)
	if type(k) == 'number' then return "std(" .. integer_text(k) .. ")" end
	return "std(" .. quote(k) .. ")"
end

local function write_objects(keys, fp)
	for _, k in ipairs(keys) do
		busy(true)
		local o = std.objects[k]
		if not writes_nothing(o) then o:save(fp, prefix_of(k)) end
	end
end

-- The dynamic objects with the standard save are made first and get their
-- variables only after the save hooks: a variable may hold a `global` table,
-- which must be restored by then, or it would hold the game files' fresh copy.
local function write_dynamic_made(keys, fp)
	for _, k in ipairs(keys) do
		busy(true)
		local o = std.objects[k]
		if o.save == save_object then
			debug_line(o)
			constructor_line(o, fp)
		else
			o:save(fp, prefix_of(k))
		end
	end
end

local function write_dynamic_fields(keys, fp)
	for _, k in ipairs(keys) do
		local o = std.objects[k]
		if o.save == save_object then write_fields(o, fp, prefix_of(k)) end
	end
end

local function write_every_object(fp)
	write_header(fp)
	local dynamic, static = registered_keys()
	busy(true)
	write_dynamic_made(dynamic, fp)
	run_save_hooks(fp)
	write_dynamic_fields(dynamic, fp)
	write_objects(static, fp)
end

-- The quick save: the same text, but only the objects noted as able to write
-- something are visited (every other one writes nothing), in the registry's
-- order. The noted objects' keys are kept sorted from one save to the next.
local noted = { static = {}, dynamic = {}, count = -1, registry = nil }

-- Numbers first, then strings: the order of sorted_keys.
local function key_before(a, b)
	local ta, tb = type(a), type(b)
	if ta ~= tb then return ta == 'number' end
	return a < b
end

-- Puts k into the sorted keys; its position, or nil when it was there.
local function insert_key(keys, k)
	local lo, hi = 1, #keys
	while lo <= hi do
		local mid = math.floor((lo + hi) / 2)
		if key_before(keys[mid], k) then lo = mid + 1 else hi = mid - 1 end
	end
	if keys[lo] == k then return nil end
	table.insert(keys, lo, k)
	return lo
end

-- The key an object is registered under, or nothing.
local function registered_key(o)
	local k = o.nam
	local t = type(k)
	if (t == 'number' or t == 'string') and std.objects[k] == o then return k end
end

local function clear(t)
	for i = #t, 1, -1 do t[i] = nil end
end

local function recount()
	local static, dynamic = {}, {}
	for o in pairs(changes.seen) do
		local k = registered_key(o)
		if k ~= nil then
			if rawget(o, '__dynamic') then dynamic[k] = true else static[k] = true end
		end
	end
	noted.static, noted.dynamic = sorted_keys(static), sorted_keys(dynamic)
	noted.count, noted.registry = changes.count, std.objects
	clear(changes.added)
end

-- Takes the objects noted since; `at` is how many of the static keys were
-- written already in this save, and is moved on past a key put before them
-- (a full save had passed that object while it wrote nothing yet).
local function take_added(at)
	local added = changes.added
	if #added == 0 or noted.count ~= changes.count then return at end
	for i = 1, #added do
		local o = added[i]
		local k = changes.seen[o] and registered_key(o) or nil
		if k ~= nil then
			if rawget(o, '__dynamic') then
				insert_key(noted.dynamic, k)
			else
				local p = insert_key(noted.static, k)
				if p and p <= at then at = at + 1 end
			end
		end
	end
	clear(added)
	return at
end

local function noted_keys()
	if noted.count ~= changes.count or noted.registry ~= std.objects then
		recount()
	else
		take_added(0)
	end
	return made_first(reversed(noted.dynamic))
end

local function write_noted_objects(fp)
	local done = 0
	while true do
		done = take_added(done)
		local k = noted.static[done + 1]
		if k == nil then break end
		done = done + 1
		busy(true)
		local o = std.objects[k]
		if not writes_nothing(o) then o:save(fp, prefix_of(k)) end
	end
end

local function write_noted(fp)
	write_header(fp)
	local dynamic = noted_keys()
	busy(true)
	write_dynamic_made(dynamic, fp)
	run_save_hooks(fp)
	write_dynamic_fields(dynamic, fp)
	write_noted_objects(fp)
end

-- The class's save methods as the notes knew them: from here on, the
-- runtime's own classes save with save_object.
for cls in pairs(changes.classes) do changes.classes[cls] = cls.save or false end

-- A class whose save method changed since the last save leaves its objects
-- unnoted: every object is looked at again.
local function classes_changed()
	local changed = false
	for cls, was in pairs(changes.classes) do
		local now = cls.save or false
		if now ~= was then
			changes.classes[cls] = now
			changed = true
		end
	end
	return changed
end

-- Notes every object of the registry that may write something.
local function note_every_object()
	local note, seen = changes.note, changes.seen
	for _, o in pairs(std.objects) do
		if type(o) == 'table' and not seen[o] and (rawget(o, '__dynamic')
			or next(rawget(o, '__var') or {}) ~= nil or changes.asks_always(o)) then
			note(o)
		end
	end
	changes.registry = std.objects
	noted.count = -1
end

-- The busy indicator of the runtime or of the host only shows that a save
-- runs; one the game set may count the objects.
local runtime_busy = std.busy
local function plain_busy()
	local b = std.busy
	return b == runtime_busy or b == rawget(_G, 'narvel_busy') or type(b) ~= 'function'
end

-- Whether the notes tell every object that writes something. A game's own
-- dirty test or debug_save asks every object; a registry the notes do not
-- belong to, or a class that changed its save method, has every object
-- looked at again (after a save of every object).
local function notes_suffice()
	local again = changes.registry ~= std.objects
	if classes_changed() then again = true end
	if again then return false, true end
	return std.dirty == builtin_dirty and not std.debug_save and not changes.unsure
		and plain_busy(), false
end

-- The save as text in memory.
local function text_output()
	local parts = {}
	local out = {}
	function out.write(_, ...)
		for i = 1, select('#', ...) do parts[#parts + 1] = select(i, ...) end
		return out
	end
	function out.text() return table.concat(parts) end
	return out
end

-- With NARVEL_CHECK_SAVES set, each save is made both ways, and a quick save
-- that differs from the full one is an error that names the first line
-- where they part (the tests run so, to find a change nothing noted).
local check_saves = (os.getenv and os.getenv('NARVEL_CHECK_SAVES') or '') ~= ''

local function first_difference(a, b)
	local line, i = 1, 1
	while i <= #a and byte(a, i) == byte(b, i) do
		if byte(a, i) == 10 then line = line + 1 end
		i = i + 1
	end
	local function line_at(t)
		local s = i
		while s > 1 and byte(t, s - 1) ~= 10 do s = s - 1 end
		return t:match("^[^\n]*", s)
	end
	return line, line_at(a), line_at(b)
end

local function checked_save(fp)
	local tables = {}
	for k, v in pairs(std.tables or {}) do tables[k] = v end
	local full = text_output()
	write_every_object(full)
	std.tables = tables
	local quick = text_output()
	write_noted(quick)
	local a, b = full.text(), quick.text()
	if a ~= b then
		local line, expected, got = first_difference(a, b)
		error("The quick save differs from the full one at line " .. line .. ": " ..
			quote(expected) .. " in the full save, " .. quote(got) .. " in the quick one", 0)
	end
	fp:write(a)
end

local function write_save(fp)
	local quick, again = notes_suffice()
	if not quick then
		write_every_object(fp)
		if again then note_every_object() end
	elseif check_saves then
		checked_save(fp)
	else
		write_noted(fp)
	end
end

-- A save or load comes from the host, not from a line of the game: a check of
-- the runtime that fails there has no game line to name, and the runtime's
-- own file and line would only puzzle the player.
local RUNTIME_DIR = std.getinfo(1, "S").source:match("^@(.*)[/\\]core[/\\][^/\\]*$")

local function without_runtime_position(e)
	if type(e) ~= 'string' or not RUNTIME_DIR then return e end
	local src, rest = e:match("^(.-):%d+: (.*)$")
	if src and src:sub(1, #RUNTIME_DIR) == RUNTIME_DIR then return rest end
	return e
end

local function finish_save()
	busy(false)
	std.tables = {}
end

-- Writes go through this so that a failed write (a full disk) fails the save
-- instead of leaving a cut file behind.
local function checked_output(f)
	local out = { failed = false }
	function out.write(_, ...)
		if not out.failed and not f:write(...) then out.failed = true end
		return out
	end
	return out
end

local function exists(name)
	local ok, f = pcall(io.open, name, "rb")
	if ok and f then f:close() return true end
	return false
end

-- The temporary file must be a new one: a file of that name may be another
-- save of the player's ("slot.tmp" beside "slot").
local function open_temporary(fname)
	for i = 0, 9 do
		local tmp = fname .. ".tmp" .. (i == 0 and "" or "." .. i)
		if not exists(tmp) then
			local ok, f = pcall(io.open, tmp, "wb")
			if not ok then std.dprint(f) end
			if ok and f then return f, tmp end
			return
		end
	end
end

-- The sandbox raises on a refused name (a save name that is a link to a place
-- outside its folders); here that is one more way for the rename to fail.
local function try(f, ...)
	local ok, r = pcall(f, ...)
	return ok and r
end

-- Taken now: the sandbox removes `package` later.
local WINDOWS = (rawget(_G, 'package') and package.config or "/"):sub(1, 1) == "\\"

-- The old file is replaced only by a complete new one: rename is atomic on
-- POSIX, and when it fails there the old file must stay. Windows refuses to
-- rename onto an existing file, so there the old file goes first.
local function replace_file(tmp, fname)
	if try(os.rename, tmp, fname) then return true end
	if WINDOWS and try(os.remove, fname) and try(os.rename, tmp, fname) then return true end
	try(os.remove, tmp)
	return false
end

local function save_to_file(fname)
	local f, tmp = open_temporary(fname)
	if not f then return nil, false end
	local out = checked_output(f)
	local ok, e = pcall(write_save, out)
	local flushed = ok and not out.failed and f:flush()
	local closed = f:close()
	if not ok then
		try(os.remove, tmp)
		error(e, 0)
	end
	if not (flushed and closed) or not replace_file(tmp, fname) then
		try(os.remove, tmp)
		return nil, false
	end
	return true
end

-- std.replace_file(name, text): the file holds the whole text afterwards, or
-- stays as it was; true, or false and a message. For the runtime's other files
-- (preferences), which must not clobber a save either.
function std.replace_file(fname, text)
	local f, tmp = open_temporary(fname)
	if not f then return false, "Can not create a temporary file for " .. tostring(fname) end
	local written, e = f:write(text)
	if written then written, e = f:flush() end
	local closed = f:close()
	if not (written and closed) or not replace_file(tmp, fname) then
		try(os.remove, tmp)
		return false, e or ("Can not write " .. tostring(fname))
	end
	return true
end

function std.save(self, fp)
	if self ~= std then fp = self end
	local ok, e, failed
	if type(fp) == 'string' then
		ok, e, failed = pcall(save_to_file, fp)
	elseif type(fp) ~= 'table' and type(fp) ~= 'userdata' then
		return nil, false
	else
		ok, e = pcall(write_save, fp)
	end
	finish_save()
	if not ok then error(without_runtime_position(e), 0) end
	if failed == false then return nil, false end
	return std.ref('game'):lastdisp()
end

-- A save that cannot be read is reported with the system's own message; a
-- position in the runtime in front of it would only mislead.
local function refuse(msg)
	if std.noerror then
		std.dprint(msg)
		return
	end
	error(msg, 0)
end

-- One function of LuaJIT holds at most 65536 constants (of 5.1, 262143); the
-- save of a big world that changed much has more distinct texts than that.
-- Such a save is compiled in parts of whole lines, each a function of its own
-- that gets the save's local `std` and keeps the file's line numbers. A part
-- ends only where its lines compile on their own, so a statement that spans
-- lines stays whole; a part with too many constants is halved.
local PART_LINES, PART_EXTEND = 4096, 64

local function too_many_constants(e)
	return type(e) == 'string' and find(e, "constant", 1, true) ~= nil
end

local function compile_in_parts(text, name)
	local lines = {}
	for l in (text .. "\n"):gmatch("(.-)\n") do lines[#lines + 1] = l end
	local parts, first = {}, 1
	while first <= #lines do
		local size, extra = PART_LINES, 0
		while true do
			local last = math.min(first + size + extra - 1, #lines)
			local piece = "local std = vorn " .. string.rep("\n", first - 1) ..
				table.concat(lines, "\n", first, last)
			local f, e = compile(piece, name)
			if f then
				parts[#parts + 1] = f
				first = last + 1
				break
			end
			if too_many_constants(e) and size + extra > 1 then
				size, extra = math.max(1, math.floor((size + extra) / 2)), 0
			elseif last < #lines and extra < PART_EXTEND then
				extra = extra + 1
			else
				return nil
			end
		end
	end
	return function()
		for i = 1, #parts do parts[i]() end
	end
end

local function compile_text(text, name)
	local chunk, e = compile(text, name)
	if not chunk and too_many_constants(e) then
		chunk = compile_in_parts(text, name)
	end
	if chunk then return chunk end
	return nil, e
end

-- Snapshots (the module "snapshots") keep save texts in memory and compile
-- them the same way.
std.compile_save_text = compile_text

-- Reads and compiles a save before anything of the running game is touched.
-- Binary chunks are refused: a save file is text, and bytecode can crash the VM.
local function compile_save(fname)
	if type(fname) ~= 'string' then return refuse("Wrong save file name: " .. tostring(fname)) end
	local f, e = io.open(fname, "rb")
	if not f then return refuse(e) end
	local text = f:read("*a")
	f:close()
	if not text then return refuse("Can not read " .. fname) end
	-- as the language's file loader reads a script (LuaJIT's compiler does so
	-- for any text, 5.1 and 5.4 only in loadfile): a UTF-8 mark and a first
	-- line "#..." are skipped, the line kept as a comment so lines count the same
	if sub(text, 1, 3) == "\239\187\191" then text = sub(text, 4) end
	if byte(text, 1) == 35 then text = "--" .. text end
	if byte(text, 1) == 27 then return refuse(fname .. ": not a text save file") end
	-- every save sets something; an empty file (cut short by a crash) would
	-- run as a save of nothing and leave a restarted game
	if not find(text, "%S") then return refuse(fname .. ": empty save file") end
	-- a save of another game would run its assignments against this one's
	-- world and leave the player nowhere; saves without the line are older
	-- and load as before
	local saved_game = ("\n" .. sub(text, 1, 8192)):match("\n%-%- %$Game: ([^\n]-)%$\r?\n")
	local game = game_identity()
	if saved_game and game and saved_game ~= one_line(game) then
		return refuse(fname .. ": the save belongs to another game (" .. saved_game .. ")")
	end
	local chunk, cerr = compile_text(text, "@" .. fname)
	if not chunk then return refuse(cerr) end
	return chunk
end

local function run_save(chunk)
	local nostrict = std.nostrict
	std.nostrict = true
	std.__running_save = true
	if rawget(_G, 'DEBUG') then
		std.noerror = true
		local ok, e = pcall(chunk)
		if not ok then std.dprint(e) end
		std.nostrict, std.noerror, std.__running_save = nostrict, false, false
		return true
	end
	local ok, e = pcall(chunk)
	std.nostrict, std.noerror, std.__running_save = nostrict, false, false
	return ok, e
end

-- Set while the world is what a failed load left of it: not started, so a
-- plain reset would take it for a fresh one and keep it.
local half_loaded = false

-- Going back must rebuild the world even when the failed save left it not started.
local function restore(chunk, going_back)
	if going_back or half_loaded then std.reset('main3.lua') else std:reset() end
	std.ref('game'):__ini()
	local ok, e = run_save(chunk)
	if not ok then return false, e end
	local g = std.ref('game')
	g:__ini(true)
	g:__start(true)
	return true
end

-- The running game as a compiled save, to go back to when a save fails to run
-- halfway (a save of an older game version naming an object that is gone):
-- the reset has destroyed the old world by then.

local function backup_of_running_game()
	local out = text_output()
	local ok = pcall(write_save, out)
	finish_save()
	if ok then return compile_text(out.text(), "=(running game)") end
end

-- A save stopped by the host's step limit leaves the rest of the command
-- no time at all; the host grants the way back once.
local watchdog_recover = rawget(_G, 'narvel_watchdog_recover')

local function went_back(backup)
	if watchdog_recover then watchdog_recover() end
	local called, ok = pcall(restore, backup, true)
	return called and ok
end

-- Runs a compiled save over the running game, going back to the running game
-- when it fails.
local function load_chunk(chunk)
	local backup = not rawget(_G, 'DEBUG') and backup_of_running_game()
	-- a save can also fail after it ran: a list naming an object the game
	-- no longer has, or the game's start refusing it
	local called, ok, e = pcall(restore, chunk)
	if not called then ok, e = false, ok end
	if not ok then
		-- the save's own error is what the player must see, even if going
		-- back fails too
		half_loaded = not (backup and went_back(backup))
		error(without_runtime_position(e), 0)
	end
	half_loaded = false
	return std.ref('game'):lastdisp()
end

function std.load(self, fname)
	if self ~= std then fname = self end
	local chunk = compile_save(fname)
	if not chunk then return end
	return load_chunk(chunk)
end

-- std.save_text(): the running game as the text of a saved game, made in
-- memory. The host keeps such texts to take steps back and to carry the
-- game over a reload of its files; a save for the host's own use is no save
-- of the player's, so the autosave request stays (`__memory_save`).
function std.save_text()
	local out = text_output()
	std.__memory_save = true
	local ok, e = pcall(write_save, out)
	std.__memory_save = false
	finish_save()
	if not ok then error(without_runtime_position(e), 0) end
	return out.text()
end

-- std.load_text(text, name): loads a save text as `load` loads a file,
-- compiled first and going back to the running game when it fails; `name`
-- names it in messages.
function std.load_text(self, text, name)
	if self ~= std then text, name = self, text end
	if type(text) ~= 'string' or byte(text, 1) == 27 or not find(text, "%S") then
		return refuse("Wrong saved game text")
	end
	local chunk, cerr = compile_text(text, type(name) == 'string' and name or "=(saved game)")
	if not chunk then return refuse(cerr) end
	-- no command runs around it: what the panels kept of the old world goes
	std.cache = {}
	local screen = load_chunk(chunk)
	std.cache = {}
	return screen
end
