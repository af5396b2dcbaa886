-- vorn2 saving and loading. A saved game is a script: the game files to run
-- again (`vorn.gamereset` lines), the objects the allocator made, then one
-- assignment for every member and global that counts as state. Running it
-- over the world the game files build brings the saved state back.
--
-- What the other parts use (all looked up through `vorn` at call time):
--   vorn.tostring(v)           a value as a literal, or nil
--   vorn.savevar(h, v, n, need), vorn.savemembers(h, t, n, need), vorn.clearvar(t)
--   vorn.do_savegame(g, h)     a whole saved game to an output (anything with write;
--                              each line reaches it as one text)
--   vorn.isForSave(k, v, t)    whether a member is state (the "vars" module replaces it)
--   save operations, called as o:save(name, output, need):
--     vorn.obj_save, vorn.room_save, vorn.list_save, vorn.player_save,
--     vorn.game_save (also the command "save" when given a file name alone),
--     vorn.allocator_save, vorn.vobj_save
--   vorn.game_load(g, file)    the command "load"
--   vorn.save_text(), vorn.load_text(text, name)  a saved game as a text in memory
--   vorn.gamereset(file, forget), vorn.gamefile(file, forget)
--   vorn.save_state_members(h, o, n)  an object's state members, once per save
--   vorn.savename(), isEnableSave(), isEnableAutosave()
--   vorn.run_game_file(file)   a game file, compiled as source text only
--   vorn.scripts_of(g)         the game's recorded files (`_scripts`), as a plain table
--   vorn.write_whole_file(name, write)  a file written whole or not at all
--   vorn.with_own_marks(f, ...)         f run with marks apart from a save in progress
--
-- A save never leaves a half-written file: it writes a fresh temporary file
-- beside the save and renames it over the old one. A load reads and compiles
-- the whole file before the running game is touched, and when running it
-- fails, the game as it was before is rebuilt from a copy kept in memory.

local vorn = vorn
local type, tostring, tonumber, pairs, ipairs, select = type, tostring, tonumber, pairs, ipairs, select
local rawget, rawset, error, pcall = rawget, rawset, error, pcall
local string, table, math = string, table, math
local sub, find, byte, format, gsub = string.sub, string.find, string.byte, string.format, string.gsub
local both = vorn.both

-- literals

local ESCAPES = { ['"'] = '\\"', ['\\'] = '\\\\', ['\n'] = '\\\n' }

-- The quoted form of the language ("%q"), written the same way under every
-- Lua: a line break as a backslash and a line break, other control
-- characters as three-digit escapes (so a digit after one cannot join it).
local function quote(s)
	return '"' .. gsub(s, '[%c"\\]', function(c)
		return ESCAPES[c] or format("\\%03d", byte(c))
	end) .. '"'
end
vorn.quote = quote

local function is_integer(n)
	return n == math.floor(n) and n > -2 ^ 53 and n < 2 ^ 53
end

-- tostring keeps 14 digits under LuaJIT and 5.1 and writes infinities as
-- names no save could read back; a saved number must come back equal.
local function number_text(n)
	if n ~= n then
		return "0/0"
	elseif n == math.huge then
		return "1/0"
	elseif n == -math.huge then
		return "-1/0"
	elseif n == 0 and 1 / n < 0 then
		return "-1/(1/0)"
	end
	if math.type and math.type(n) == "integer" then
		if n == math.mininteger then
			return "-9223372036854775807-1"
		end
		return tostring(n)
	end
	local s = tostring(n)
	if tonumber(s) == n then
		return s
	end
	s = format("%.17g", n)
	if math.type and find(s, "^-?%d+$") then
		s = s .. ".0" -- stays a float under 5.4
	end
	return s
end
vorn.number_text = number_text

local function code_record(v)
	local fns = vorn.functions
	return type(v) == "function" and type(fns) == "table" and fns[v] or nil
end

function vorn.tostring(v, ...)
	if v == vorn and select("#", ...) > 0 then
		v = ...
	end
	local t = type(v)
	if t == "string" then
		return quote(v)
	elseif t == "number" then
		return number_text(v)
	elseif t == "nil" or t == "boolean" then
		return tostring(v)
	elseif t == "function" then
		local c = code_record(v)
		if c and type(c.code) == "string" then
			return "code " .. quote(c.code)
		end
	elseif t == "table" and type(v.key_name) == "string" then
		return v.key_name
	end
	return nil
end

local function literal(v)
	return vorn.tostring(v) or "nil"
end

-- which members are state

local UNDERSCORE, CAPITAL_A, CAPITAL_Z = byte("_"), byte("A"), byte("Z")

local function plain_save_rule(k, v)
	if type(v) == "function" or type(v) == "userdata" or type(k) ~= "string" then
		return false
	end
	local c = byte(k, 1)
	return c == UNDERSCORE or (c ~= nil and c >= CAPITAL_A and c <= CAPITAL_Z)
end

local function own_save_rule(k, v, s)
	return plain_save_rule(k, v)
end
vorn.isForSave = own_save_rule
isForSave = function(...)
	return vorn.isForSave(...)
end

-- The host's own globals and the interpreter's version are not the game's
-- state: a save must not carry them into another session or another Lua.
local NOT_STATE = { _G = true, _VERSION = true, DEBUG = true, LANG = true, STANDALONE = true }

-- the marks of a save in progress

-- Kept apart from the tables, so no game table ever carries a mark. A table
-- is marked "full" when it was written with need, "plain" when only its
-- state members were: one first reached without need (through some other
-- table) must still be written whole when a later name needs it.
local marks = {}
-- Objects whose state members this save has written already.
local members_written = {}
-- The part of a member's name after its table's: keys repeat from table to
-- table (nam, obj, _disabled ...), so each is quoted once per save.
local suffixes = {}

function vorn.clearvar(t, ...)
	if t == vorn and select("#", ...) > 0 then
		t = ...
	end
	local seen = {}
	local function clear(x)
		if type(x) ~= "table" or seen[x] then
			return
		end
		seen[x] = true
		marks[x] = nil
		members_written[x] = nil
		for _, v in pairs(x) do
			clear(v)
		end
	end
	clear(t)
end

local function clear_all_marks()
	marks = {}
	members_written = {}
	suffixes = {}
end

-- Between saves the tables of marks are emptied in place: made anew, tables
-- of one entry per object would be garbage at every step of a large world.
local function clear(t)
	for k in pairs(t) do
		t[k] = nil
	end
end

local function empty_marks()
	clear(marks)
	clear(members_written)
	clear(suffixes)
end

-- Runs f(...) with marks of its own, for a writer of another file in the
-- middle of a save (the preferences, say): neither keeps what it wrote out
-- of the other.
function vorn.with_own_marks(f, ...)
	local m, w, s = marks, members_written, suffixes
	clear_all_marks()
	local r = { pcall(f, ...) }
	marks, members_written, suffixes = m, w, s
	if not r[1] then
		error(r[2], 0)
	end
	return select(2, vorn.unpack(r))
end

-- writing values


local function member_suffix(k)
	local t = type(k)
	if t == "string" then
		local s = suffixes[k]
		if not s then
			s = "[" .. quote(k) .. "]"
			suffixes[k] = s
		end
		return s
	elseif t == "number" then
		if k ~= k or k == math.huge or k == -math.huge then
			return nil
		end
		return "[" .. number_text(k) .. "]"
	elseif t == "table" and type(k.key_name) == "string" then
		return "[" .. k.key_name .. "]"
	end
	return nil
end

local function member_name(n, k)
	local s = member_suffix(k)
	return s and n .. s
end

-- Every member goes to savevar, with need when the table's need or the
-- member's own rule says so. Those that savevar would write nothing for are
-- passed over here, before their names are made: most members of a world
-- are functions, and references to named objects without need.
--
-- While the rule is the runtime's own, it is applied here inline: a key is
-- state when it is a text beginning with "_" or a capital letter, and no
-- function is state by it. A rule put in its place (the "vars" module's, a
-- game's) is called for each member as it always was.
local savevar, own_savevar
-- True while a checked save makes its second text the plain way: the rule
-- called for every member and the globals sorted anew.
local plain_way = false

local function savemembers_plain(h, self, n, need, fns)
	local write = vorn.savevar
	local direct = write == own_savevar
	for k, v in pairs(self) do
		local t = type(v)
		local nd = need
		local pass
		if t == "function" then
			pass = need and fns[v] ~= nil
		elseif t == "table" or t == "string" or t == "number" or t == "boolean" then
			if not nd and type(k) == "string" then
				local c = byte(k, 1)
				nd = c == UNDERSCORE or (c ~= nil and c >= CAPITAL_A and c <= CAPITAL_Z)
			end
			if t == "table" then
				pass = nd or type(v.key_name) ~= "string" or v.auto_allocated
			else
				pass = nd
			end
		end
		if pass and k ~= "__visited__" then
			local s = member_suffix(k)
			if s then
				if direct then
					savevar(h, v, n .. s, nd and true or false)
				else
					write(h, v, n .. s, nd and true or false)
				end
			end
		end
	end
end

local function savemembers(h, self, n, need)
	local rule = vorn.isForSave
	local fns = type(vorn.functions) == "table" and vorn.functions or {}
	if rule == own_save_rule and not plain_way then
		return savemembers_plain(h, self, n, need, fns)
	end
	for k, v in pairs(self) do
		local t = type(v)
		local pass = false
		if t == "function" then
			pass = fns[v] ~= nil and (need or rule(k, v, self))
		elseif t == "table" then
			local nd = need or rule(k, v, self)
			pass = nd or type(v.key_name) ~= "string" or v.auto_allocated
		elseif t == "string" or t == "number" or t == "boolean" then
			pass = need or rule(k, v, self)
		end
		if pass and k ~= "__visited__" then
			local s = member_suffix(k)
			if s then
				local nd = need or rule(k, v, self)
				vorn.savevar(h, v, n .. s, nd and true or false)
			end
		end
	end
end

-- The members of an object once per save, under its key name.
local function save_object_members(h, o, n)
	if members_written[o] then
		return
	end
	members_written[o] = true
	savemembers(h, o, n, false)
end
vorn.save_state_members = save_object_members

local function resolves(name)
	local ok, v = pcall(vorn.ref, name, true)
	return ok and v ~= nil
end

function savevar(h, v, n, need)
	local t = type(v)
	if t == "nil" or t == "userdata" or t == "thread" then
		return
	elseif t == "function" then
		local c = code_record(v)
		if not c or not need then
			return
		end
		if type(c.key_name) == "string" and c.key_name ~= n then
			h:write(n .. "=" .. c.key_name .. "\n")
		else
			h:write(n .. "=code " .. quote(c.code) .. "\n")
		end
		return
	elseif t == "string" then
		if need then
			h:write(n .. "=" .. quote(v) .. "\n")
		end
		return
	elseif t == "number" or t == "boolean" then
		if need then
			h:write(n .. " = " .. (t == "number" and number_text(v) or tostring(v)) .. "\n")
		end
		return
	end
	-- The runtime's own namespace is no state of the game: its tables of
	-- operations even carry `save` members that are no save of theirs.
	if v == _G or v == vorn then
		return
	end
	local kn = v.key_name
	if type(kn) == "string" and kn ~= n then
		if v.auto_allocated then
			save_object_members(h, v, kn)
		end
		if need then
			if not resolves(kn) then
				kn = "null"
			end
			h:write(n .. " = " .. kn .. "\n")
		end
		return
	end
	local mark = marks[v]
	if mark == "full" or (mark == "plain" and not need) then
		return
	end
	marks[v] = need and "full" or "plain"
	if type(v.save) == "function" then
		v:save(n, h, need)
		return
	end
	if need then
		h:write(n .. " = {};\n")
	end
	savemembers(h, v, n, need)
end

vorn.savevar = function(h, ...)
	if h == vorn then
		return savevar(...)
	end
	return savevar(h, ...)
end
own_savevar = vorn.savevar
vorn.savemembers = function(h, ...)
	if h == vorn then
		return savemembers(...)
	end
	return savemembers(h, ...)
end

-- save operations of the kinds of object, each called as o:save(n, h, need)

local function warn_unsaved(kind, n)
	print("Warning: " .. kind .. " " .. tostring(n) .. " can not be saved!")
end

function vorn.obj_save(self, n, h, need)
	if self == rawget(_G, "allocator") then
		return vorn.allocator_save(self, n, h, need)
	end
	if need then
		warn_unsaved("object", n)
		return
	end
	save_object_members(h, self, n)
end

local function vroom_line(self, n, h)
	h:write(n .. " = vroom(" .. literal(self.nam) .. ", " .. quote(tostring(vorn.deref(self.where)))
		.. ");\n")
end

function vorn.room_save(self, n, h, need)
	if need then
		if isVroom(self) then
			vroom_line(self, n, h)
		else
			warn_unsaved("room", n)
			return
		end
	end
	save_object_members(h, self, n)
end

function vorn.list_save(self, n, h, need)
	if self.__modified__ or self.__modifyed__ then
		h:write(n .. " = list({});\n")
		savemembers(h, self, n, true)
		return
	end
	savemembers(h, self, n, need)
end

function vorn.player_save(self, n, h, need)
	h:write(n .. ".where = " .. quote(tostring(vorn.deref(self.where))) .. ";\n")
	save_object_members(h, self, n)
end

-- A virtual object of the object module has no key; below it the key comes
-- first. Virtual ways are the same objects.
function vorn.vobj_save(self, n, h, need)
	if need then
		local w = literal(self.where)
		if vorn.object_module or self.key == nil then
			h:write(n .. "  = vobj(" .. literal(self.nam) .. "," .. literal(self.dsc) .. "," .. w .. ");\n")
		else
			h:write(n .. "  = vobj(" .. literal(self.key) .. ", " .. literal(self.nam) .. ", " .. literal(self.dsc)
				.. ", " .. w .. ");\n")
		end
	end
	save_object_members(h, self, n)
end

-- The allocator itself (its table of objects is written in full, so every
-- object it made gets its line) and every object it made.
function vorn.allocator_save(self, n, h, need)
	if self == rawget(_G, "allocator") then
		for k, v in pairs(self) do
			local name = member_name(n, k)
			if name and k ~= "__visited__" then
				if k == "objects" and type(v) == "table" then
					marks[v] = "full"
					savemembers(h, v, name, true)
				else
					savevar(h, v, name, vorn.isForSave(k, v, self))
				end
			end
		end
		return
	end
	-- Objects the allocator named for anonymous list members are made again
	-- by the game files; their state is written here all the same, or the
	-- mark of this visit would keep it out of the save for good.
	if need and not self.auto_allocated then
		h:write(n .. " = allocator:get(" .. quote(n) .. ", " .. quote(tostring(self.constructor)) .. ")\n")
		if vorn.api_atleast(1, 3, 0) then
			h:write("vorn.check_object(" .. quote(n) .. ", " .. n .. ")\n")
		end
	end
	save_object_members(h, self, n)
end

-- The game: the current player, then its state. Also the command "save"
-- when given only a file name (the game's `save` member serves both).
function vorn.game_save(self, n, h, need)
	if h == nil then
		return vorn.save_file(self, n)
	end
	h:write(n .. ".pl = " .. quote(tostring(vorn.deref(self.pl))) .. "\n")
	save_object_members(h, self, n)
end

-- a whole saved game

local function busy(on)
	if type(vorn.busy) == "function" then
		vorn.busy(on)
	end
end

-- The host's indicator and the runtime's own stand-in only keep the last
-- value given: while one of them is in place, a save tells it once that it
-- is busy. Any other is told at every step of the save.
local QUIET_BUSY = { [vorn.busy] = true }
local host_busy = rawget(_G, "narvel_busy")
if host_busy then
	QUIET_BUSY[host_busy] = true
end

local told_busy = false
local function busy_step()
	local b = vorn.busy
	if told_busy and b == told_busy then
		return
	end
	if type(b) == "function" then
		b(true)
		told_busy = QUIET_BUSY[b] and b or false
	end
end

local function identifier(k)
	return type(k) == "string" and find(k, "^[%a_][%w_]*$") ~= nil and not vorn.KEYWORDS_SET[k]
end

vorn.KEYWORDS_SET = {}
for w in ("and break do else elseif end false for function goto if in local nil not or repeat return then true until while")
	:gmatch("%a+") do
	vorn.KEYWORDS_SET[w] = true
end

-- The globals in a fixed order, so an unchanged game saves the same file.
-- The sorted names are kept from save to save while the set of names stays
-- the same: every name of the last save still there and no new one. `known`
-- holds true for each name kept and false for each text name passed over.
local sorted_names, known, known_keywords = {}, {}, nil

local function same_names()
	if known_keywords ~= vorn.KEYWORDS_SET then
		return false
	end
	local count = 0
	for k in pairs(_G) do
		local was = known[k]
		if was then
			count = count + 1
		elseif was == nil and identifier(k) and not NOT_STATE[k] then
			return false
		end
	end
	return count == #sorted_names
end

local function global_names()
	if not plain_way and same_names() then
		return sorted_names
	end
	local names, seen = {}, {}
	for k in pairs(_G) do
		if identifier(k) and not NOT_STATE[k] then
			names[#names + 1] = k
			seen[k] = true
		elseif type(k) == "string" then
			seen[k] = false
		end
	end
	table.sort(names)
	if not plain_way then
		sorted_names, known, known_keywords = names, seen, vorn.KEYWORDS_SET
	end
	return names
end

local function write_game(g, h)
	told_busy = false
	busy_step()
	local scripts = vorn.scripts_of(g)
	for i = 1, #scripts do
		local forget = i == 1 and g.scriptsforget and "true" or "nil"
		h:write("vorn.gamereset(" .. quote(tostring(scripts[i])) .. "," .. forget .. ")\n")
	end
	busy_step()
	savevar(h, rawget(_G, "allocator"), "allocator", false)
	local names = global_names()
	for _, k in ipairs(names) do
		local v = rawget(_G, k)
		-- An object made during play has no key name: where a declared
		-- global holds it, that global writes it whole below, before its
		-- members; written here, its members would come first and fail.
		if isObject(v) and type(v.key_name) == "string" then
			busy_step()
			savevar(h, v, k, false)
		end
	end
	busy_step()
	savevar(h, g, "game", false)
	for _, k in ipairs(names) do
		local v = rawget(_G, k)
		busy_step()
		local rule = vorn.isForSave
		if rule == own_save_rule and not plain_way then
			savevar(h, v, k, plain_save_rule(k, v))
		else
			savevar(h, v, k, rule(k, v, _G))
		end
	end
end

-- With NARVEL_CHECK_SAVES set, each save is made twice, the plain way and
-- the quick way, and two texts that differ are an error naming the first
-- line where they part (the tests run so).
local check_saves = (os and os.getenv and os.getenv("NARVEL_CHECK_SAVES") or "") ~= ""

local function first_difference(a, b)
	local line, i = 1, 1
	while i <= #a and byte(a, i) == byte(b, i) do
		if byte(a, i) == 10 then
			line = line + 1
		end
		i = i + 1
	end
	local function line_at(t)
		local at = i
		while at > 1 and byte(t, at - 1) ~= 10 do
			at = at - 1
		end
		return t:match("^[^\n]*", at)
	end
	return line, line_at(a), line_at(b)
end

-- An output that keeps what is written, each text apart, for the whole text or its parts.
local function collector()
	local parts = {}
	local out = { parts = parts }
	function out.write(_, ...)
		for i = 1, select("#", ...) do
			parts[#parts + 1] = select(i, ...)
		end
		return out
	end
	function out.text()
		return table.concat(parts)
	end
	return out
end
vorn.save_collector = collector

local function checked_write_game(g, h)
	local plain = collector()
	plain_way = true
	local ok, e = pcall(write_game, g, plain)
	plain_way = false
	if not ok then
		error(e, 0)
	end
	empty_marks()
	local quick = collector()
	write_game(g, quick)
	local a, b = plain.text(), quick.text()
	if a ~= b then
		local line, expected, got = first_difference(a, b)
		error("The quick save differs from the plain one at line " .. line .. ": " .. quote(expected)
			.. " in the plain save, " .. quote(got) .. " in the quick one", 0)
	end
	for _, part in ipairs(quick.parts) do
		h:write(part)
	end
end

vorn.do_savegame = function(g, h, ...)
	if g == vorn and select("#", ...) > 0 then
		g, h = h, ...
	end
	empty_marks()
	local ok, e = pcall(check_saves and checked_write_game or write_game, g, h)
	empty_marks()
	busy(false)
	told_busy = false
	if not ok then
		error(e, 0)
	end
end

vorn.savename = function()
	local r = vorn.here()
	if type(r) ~= "table" then
		return nil
	end
	return (vorn.call(r, "nam"))
end

local function name_line()
	if type(vorn.savename) ~= "function" then
		return nil
	end
	local name = vorn.savename(vorn)
	if type(name) ~= "string" or name == "" then
		return nil
	end
	-- a carriage return would end the comment as a line break does
	name = gsub(gsub(name, "\n", "\\n"), "\r", "\\r")
	return "-- $Name: " .. name .. "$\n"
end

-- permissions

local function enable_save()
	if game.enable_save == nil or game.autosave then
		return true
	end
	return vorn.call_bool(game, "enable_save") and true or false
end

local function enable_autosave()
	if game.enable_autosave == nil then
		return true
	end
	return vorn.call_bool(game, "enable_autosave") and true or false
end

vorn.isEnableSave = both(enable_save)
vorn.isEnableAutosave = both(enable_autosave)
isEnableSave = vorn.isEnableSave
isEnableAutosave = vorn.isEnableAutosave

-- the command "save"

local function try(f, ...)
	local ok, r = pcall(f, ...)
	return ok and r
end

local function exists(name)
	local ok, f = pcall(vorn.io.open, name, "rb")
	if ok and f then
		f:close()
		return true
	end
	return false
end

-- Taken now: the sandbox removes `package` later.
local WINDOWS = (rawget(_G, "package") and package.config or "/"):sub(1, 1) == "\\"
local SOURCE = vorn.getinfo(1, "S").source:match("^@(.*)$") or ""

-- What the sandbox says of the temporary file is said of the save itself.
local function about_save(e, tmp, fname)
	if type(e) ~= "string" then
		return e
	end
	local at = find(e, SOURCE .. ":", 1, true)
	if at == 1 then
		e = gsub(e, "^.-:%d+: ", "", 1)
	end
	local i, j = find(e, tmp, 1, true)
	if i then
		e = sub(e, 1, i - 1) .. fname .. sub(e, j + 1)
	end
	return e
end

-- A name beside the save that is none of the player's: "~" is no character
-- of a save's name, and an existing file is never taken.
local function open_temporary(fname)
	for i = 1, 20 do
		local tmp = fname .. "~" .. i
		if not exists(tmp) then
			local ok, f = pcall(vorn.io.open, tmp, "wb")
			if not ok then
				error(about_save(f, tmp, fname), 0)
			end
			return f, tmp
		end
	end
end

-- The old file is replaced only by a complete new one: rename is atomic on
-- POSIX. Windows refuses to rename onto a file, so there the old one goes first.
local function replace_file(tmp, fname)
	if try(vorn.os.rename, tmp, fname) then
		return true
	end
	if WINDOWS and try(vorn.os.remove, fname) and try(vorn.os.rename, tmp, fname) then
		return true
	end
	return false
end

-- Writes go through this, so a failed write (a full disk) fails the save.
local function checked_output(f)
	local out = { failed = false }
	function out.write(_, ...)
		if not out.failed and not f:write(...) then
			out.failed = true
		end
		return out
	end
	return out
end

-- Writes a file whole or not at all: `write(out)` writes its text into a
-- fresh temporary file beside it, which then takes the file's name. False
-- when the file cannot be written; an error of `write` leaves no file behind
-- and goes on. Saves, preferences and other players' data are written so.
local function write_whole_file(fname, write)
	local f, tmp = open_temporary(fname)
	if not f then
		return false
	end
	local out = checked_output(f)
	local ok, e = pcall(write, out)
	local flushed = ok and not out.failed and f:flush()
	local closed = f:close()
	if not ok then
		try(vorn.os.remove, tmp)
		error(e, 0)
	end
	if not (flushed and closed) or not replace_file(tmp, fname) then
		try(vorn.os.remove, tmp)
		return false
	end
	return true
end
vorn.write_whole_file = write_whole_file

local function write_save_file(fname)
	return write_whole_file(fname, function(out)
		local line = name_line()
		if line then
			out:write(line)
		end
		vorn.do_savegame(game, out)
	end)
end

function vorn.save_file(g, fname)
	if not enable_save() or type(fname) ~= "string" or fname == "" then
		return nil, false
	end
	if not write_save_file(fname) then
		return nil, false
	end
	game.autosave = false
	vorn.restart_game = false
	return nil
end

-- game files

-- A game file runs as source text only, as the host runs the main file: a
-- precompiled chunk could crash the interpreter.
local function compile_text(text, chunkname)
	if sub(text, 1, 3) == "\239\187\191" then
		text = sub(text, 4)
	end
	if byte(text, 1) == 27 then
		return nil, "not a text file"
	end
	if byte(text, 1) == 35 then
		text = "--" .. text
	end
	return vorn.eval(text, chunkname)
end

local function read_file(fname)
	local ok, f, why = pcall(vorn.io.open, fname, "rb")
	if not ok then
		return nil, f
	end
	if not f then
		return nil, why
	end
	local text = f:read("*a")
	f:close()
	if not text then
		return nil, "can not read " .. fname
	end
	return text
end

function vorn.run_game_file(fname, ...)
	if fname == vorn and select("#", ...) > 0 then
		fname = ...
	end
	if type(fname) ~= "string" then
		vorn.err("Wrong game file name: " .. tostring(fname))
	end
	local text, why = read_file(fname)
	if not text then
		error("Can not open " .. fname .. ": " .. tostring(why), 0)
	end
	local chunk, e = compile_text(text, "@" .. fname)
	if not chunk then
		error(fname .. ": " .. tostring(e), 0)
	end
	return chunk()
end

local function noop()
end

local function forget_world()
	vorn:done()
	rawset(_G, "init", noop)
	rawset(_G, "start", noop)
	local gone = {}
	for k, v in pairs(_G) do
		if isObject(v) and not v.system_type then
			gone[#gone + 1] = k
		end
	end
	for _, k in ipairs(gone) do
		rawset(_G, k, nil)
	end
	game._scripts = {}
	if type(game.lifes) == "table" then
		for _, k in ipairs(vorn.number_keys(game.lifes)) do
			game.lifes[k] = nil
		end
	end
	game.scriptsforget = true
	collectgarbage("collect")
	vorn:init()
end

-- The files are kept in a plain table: as a list of objects, the game's own
-- check at every initialisation would take each file name for an object.
function vorn.scripts_of(g)
	local scripts = g._scripts
	if type(scripts) ~= "table" then
		scripts = {}
	elseif isList(scripts) then
		local copy = {}
		for i = 1, vorn.list_length(scripts) do
			copy[i] = scripts[i]
		end
		scripts = copy
	else
		return scripts
	end
	g._scripts = scripts
	return scripts
end

local function record_script(fname)
	local scripts = vorn.scripts_of(game)
	local n = vorn.list_length(scripts)
	if scripts[n] == fname or (n == 0 and fname == "main.lua") then
		return
	end
	scripts[n + 1] = fname
end

vorn.gamereset = both(function(fname, forget)
	vorn.clearargs()
	vorn.scripts_of(game)
	if vorn.api_atleast(2, 2, 0) then
		rawset(_G, "init", noop)
	end
	if forget then
		forget_world()
	end
	vorn.run_game_file(fname)
	game:ini()
	record_script(fname)
	-- The forget flag belongs to the first recorded file: after a reset to
	-- the main file nothing is recorded, and a file added later must not be
	-- taken for one that replaces the whole game.
	if forget and vorn.list_length(game._scripts) == 0 then
		game.scriptsforget = false
	end
end)

vorn.gamefile = both(function(fname, forget)
	vorn.gamereset(fname, forget)
	if not forget then
		return nil
	end
	game:start()
	local p = vorn.me()
	if vorn.go then
		return vorn.go(p, p.where, false, false, true)
	end
	return vorn.walk(vorn.here())
end)

-- the command "load"

-- A save is read and compiled whole before anything of the running game is
-- touched; what goes wrong here is told in words and changes nothing.
local function compile_save(fname)
	local text, why = read_file(fname)
	if not text then
		return nil, "Can not load " .. tostring(why)
	end
	if not find(text, "%S") then
		return nil, "Can not load " .. fname .. ": the file is empty"
	end
	local chunk, e = compile_text(text, "@" .. fname)
	if not chunk then
		if e == "not a text file" then
			return nil, "Can not load " .. fname .. ": not a saved game (a precompiled chunk)"
		end
		return nil, "Can not load " .. tostring(e)
	end
	return chunk
end


-- The running game as a compiled save, to rebuild it when a load fails
-- after the reset has dropped it.
local function copy_of_running_game()
	local out = collector()
	local ok = pcall(vorn.do_savegame, game, out)
	if not ok then
		return nil
	end
	return vorn.eval(out.text(), "=(running game)")
end

-- Every load starts from the main file, whether the game had started or not:
-- a world a save ran over once must not take the save's files a second time.
local function rebuild(chunk, start)
	vorn.gamereset("main.lua", true)
	local _, failed = chunk()
	if failed then
		return false
	end
	vorn.game_init(true)
	if start and not vorn.started then
		return true, game:start()
	end
	return true
end

-- When even the copy cannot be run again (the running game held what its
-- files cannot make), the game begins afresh rather than stay half built.
local function go_back(copy, was_started)
	if copy then
		local ok, done = pcall(rebuild, copy, was_started)
		if ok and done then
			return
		end
	end
	pcall(function()
		vorn.gamereset("main.lua", true)
		if was_started then
			game:start()
		end
	end)
end

local function load_chunk(chunk)
	local was_started = vorn.started
	local copy = copy_of_running_game()
	local ok, done, screen = pcall(rebuild, chunk, true)
	if not ok then
		go_back(copy, was_started)
		error(done, 0)
	end
	if not done then
		go_back(copy, was_started)
		return nil, false
	end
	return screen
end

function vorn.game_load(g, fname)
	if type(fname) ~= "string" or fname == "" then
		return nil, false
	end
	local chunk, why = compile_save(fname)
	if not chunk then
		return why, false
	end
	return load_chunk(chunk)
end

-- The game as the text of a saved game, made in memory, and such a text
-- loaded as "load" loads a file (going back to the running game when it
-- fails): the host keeps these to take steps back and to carry the game over
-- a reload of its files. Loading answers what "load" answers.
vorn.save_text = both(function()
	local out = collector()
	vorn.__memory_save = true
	local ok, e = pcall(vorn.do_savegame, game, out)
	vorn.__memory_save = false
	if not ok then
		error(e, 0)
	end
	return out.text()
end)

vorn.load_text = both(function(text, name)
	if type(text) ~= "string" or not find(text, "%S") then
		error("Wrong saved game text", 0)
	end
	local chunk, e = compile_text(text, type(name) == "string" and name or "=(saved game)")
	if not chunk then
		error(tostring(e), 0)
	end
	-- no command runs around it: what the panels kept of the old world goes
	vorn.cache = {}
	local screen, flag = load_chunk(chunk)
	vorn.cache = {}
	return screen, flag
end)
