-- The debugging tool of a vorn2 game: the entry "debug" at the top of the
-- inventory (or the key F7, or the command "use_debug") opens a dialog from
-- which the author goes to any room, takes any object, puts carried objects
-- down, lists the room and the inventory, dumps an object's members or the
-- declared globals, and runs a line of Lua. While it is open the life
-- handlers and the timer rest. F7 again, the phrase "Exit" or the command
-- "exit_debug" closes it.
--
-- Globals: debug_tool (the entry), debug_dlg, dbg_choose_location,
-- dbg_choose_object, dbg_drop_object (dialogs), dbg_dump_object,
-- dbg_execute_cmd (rooms with a text field), dbg_disp_obj, dbg_exit,
-- dbg_list_objects, dbg_list_inv, dbg_dump_obj, dbg_dump_globals.
-- The tool's own rooms, dialogs and entry carry `debug`, so its lists skip them.
local vorn = vorn
local type, tostring, tonumber, pairs, ipairs, pcall, rawget, select =
	type, tostring, tonumber, pairs, ipairs, pcall, rawget, select
local sort, concat = table.sort, table.concat

require "input"
local common = require "input_common"

local compile = rawget(_G, "narvel_compile") or vorn.eval

local function is_object(v)
	return type(v) == "table" and v.object_type == true
end

local function is_room(v)
	return type(v) == "table" and v.location_type == true
end

local function is_debug(v)
	return type(v) == "table" and v.debug == true
end

local function disabled(o)
	return o._disabled == true or o._disabled == -1
end

local function name_of(o)
	local n = vorn.call(o, "nam")
	return n
end

local function timer_object()
	local t = rawget(_G, "timer")
	if type(t) == "table" and type(t.get) == "function" then
		return t
	end
end

------------------------------------------------------------------------
-- Resting the game while the tool is open

local tool -- debug_tool

local function rest_game()
	local t = timer_object()
	if t then
		tool._timer = t:get()
		t:stop()
	else
		tool._timer = nil
	end
	tool.lifes:zap()
	tool.lifes:cat(game.lifes)
	game.lifes:zap()
end

local function wake_game()
	game.lifes:cat(tool.lifes)
	tool.lifes:zap()
	local t = timer_object()
	if t and tonumber(tool._timer) then
		t:set(tonumber(tool._timer))
	end
end

------------------------------------------------------------------------
-- Opening and leaving

local function open()
	local here = vorn.here()
	if is_debug(here) then
		return nil, true
	end
	debug_dlg.__from__ = vorn.deref(here)
	rest_game()
	tool._here = vorn.deref(here)
	vorn.me().where = vorn.deref(debug_dlg)
	return true
end

local function room_of_play()
	return vorn.ref(tool._here)
end

function dbg_exit()
	wake_game()
	local a, b = back()
	if not vorn.api_atleast(1, 2, 0) then
		local r = room_of_play()
		local d = r and vorn.call(r, "dsc")
		if type(d) == "string" then
			if type(a) == "string" then
				a = a .. "^^" .. d
			else
				a = d
			end
		end
	end
	return a, b
end

------------------------------------------------------------------------
-- Listings

-- Objects first, by name (a name that is no text first), then by key name.
local function before(a, b)
	local oa, ob = is_object(a.value), is_object(b.value)
	if oa ~= ob then
		return oa
	end
	if not oa then
		return false
	end
	local na, nb = name_of(a.value), name_of(b.value)
	local ta, tb = type(na) == "string", type(nb) == "string"
	if ta ~= tb then
		return tb
	end
	if ta and na ~= nb then
		return na < nb
	end
	return tostring(a.key) < tostring(b.key)
end

local function sorted_globals(test)
	local found = {}
	for k, v in pairs(_G) do
		if type(k) == "string" and test(v) then
			found[#found + 1] = { key = k, value = v }
		end
	end
	sort(found, before)
	return found
end

-- A text for a phrase's line: the link module would take its delimiter for
-- the end of a link, so each one goes escaped.
local function phrase_text(s)
	s = tostring(s)
	if type(rawget(_G, "xact")) ~= "function" then
		return s
	end
	local delim = vorn.api_atleast(1, 2, 2) and "|" or ":"
	return (s:gsub("(\\?)(%p)", function(bs, c)
		if c == delim and bs == "" then
			return "\\" .. c
		end
		return bs .. c
	end))
end

local function line_of(o, extra)
	local parts = { "Id: ", tostring(o.id), ", ", tostring(o.key_name), ": ", tostring(name_of(o)) }
	if disabled(o) then
		parts[#parts + 1] = ", disabled"
	end
	if extra and o._taken then
		parts[#parts + 1] = ", taken"
	end
	return concat(parts)
end

function dbg_list_objects()
	local r = room_of_play()
	if not r then
		return nil
	end
	local out = "Room:" .. tostring(r.key_name) .. " Nam:" .. tostring(name_of(r))
	for _, v in vorn.opairs(r.obj) do
		local o = vorn.member_of(v)
		if is_object(o) then
			out = out .. "^" .. line_of(o)
		end
	end
	return out
end

function dbg_list_inv()
	local lines = {}
	for _, v in vorn.opairs(vorn.me().obj) do
		local o = vorn.member_of(v)
		if is_object(o) then
			lines[#lines + 1] = line_of(o, true)
		end
	end
	if #lines == 0 then
		return nil
	end
	return concat(lines, "^")
end

local dump_disp, exec_disp -- the display objects of the two rooms

-- A value shown as it is: no link, no line break, no escape of its own.
local function plain(s)
	return (tostring(s):gsub("[\\{}%^]", "\\%0"))
end

local function member_lines(t)
	local keys = {}
	for k in pairs(t) do
		keys[#keys + 1] = k
	end
	sort(keys, function(a, b)
		return tostring(a) < tostring(b)
	end)
	local lines = {}
	for _, k in ipairs(keys) do
		local v = t[k]
		local l = vorn.tostring(v)
		if l ~= nil then
			if l == k then
				l = tostring(v)
			end
			local line = plain(k) .. " : " .. plain(l)
			if is_object(v) then
				line = line .. " : " .. plain(name_of(v))
			end
			lines[#lines + 1] = line
		end
	end
	return concat(lines, "^")
end

function dbg_dump_obj(w)
	local o = w
	if type(w) ~= "table" then
		local ok, r = pcall(vorn.ref, w, true)
		o = ok and r or nil
	end
	if type(o) ~= "table" then
		dump_disp._txt = "^^No such object."
		return
	end
	dump_disp._txt = "^^" .. member_lines(o)
end

function dbg_dump_globals()
	if type(vorn.declared_globals) ~= "function" then
		return
	end
	local names = vorn.declared_globals()
	sort(names)
	local lines = {}
	for _, name in ipairs(names) do
		lines[#lines + 1] = plain(name) .. " : " .. plain(vorn.tostring(rawget(_G, name)))
	end
	dump_disp._txt = "^^" .. concat(lines, "^")
end

------------------------------------------------------------------------
-- Dialogs

local function marked(t)
	t.debug = true
	t.system_type = true
	t.forcedsc = true
	t.pic = true
	return t
end

-- A phrase of the tool, there again after it was chosen.
local function again(line, f)
	return phr(line, nil, function(...)
		pon()
		return f(...)
	end)
end

local function back_phrase()
	return phr("Back", nil, function()
		return back()
	end)
end

local function fill(d, entries)
	d.obj:zap()
	for _, e in ipairs(entries) do
		d.obj:add(phr(phrase_text(e.line), nil, e.act))
	end
	d.obj:add(back_phrase())
end

local function carried(o)
	local p = vorn.me()
	return p:srch(o, true) ~= nil
end

-- Where an object is, so that taking it takes it out of there.
local function holder_of(o)
	local w = rawget(_G, "where") and where(o)
	if type(w) == "table" then
		return w
	end
	for _, e in ipairs(sorted_globals(is_room)) do
		local r = e.value
		if type(r.srch) == "function" and r:srch(o, true) ~= nil then
			return r
		end
	end
end

local function choose_location(d)
	local entries = {}
	for _, e in ipairs(sorted_globals(function(v)
		return is_room(v) and not is_debug(v)
	end)) do
		local r = e.value
		entries[#entries + 1] = {
			line = tostring(name_of(r)) .. " : " .. e.key,
			act = function()
				wake_game()
				return walk(r)
			end,
		}
	end
	fill(d, entries)
end

local function choose_object(d)
	local entries = {}
	for _, e in ipairs(sorted_globals(function(v)
		return is_object(v) and not v.phrase_type and not v.location_type and not v.player_type
			and not is_debug(v) and not v.status_type and not v.system_type and not carried(v)
	end)) do
		local o = e.value
		entries[#entries + 1] = {
			line = tostring(name_of(o)) .. " : " .. e.key,
			act = function()
				o:enable()
				take(o, holder_of(o))
				return true
			end,
		}
	end
	fill(d, entries)
end

local function drop_object(d)
	local entries = {}
	for _, v in vorn.opairs(vorn.me().obj) do
		local o = vorn.member_of(v)
		if is_object(o) and not is_debug(o) and type(o.key_name) == "string" then
			entries[#entries + 1] = {
				line = tostring(name_of(o)) .. " : " .. o.key_name,
				act = function()
					o:enable()
					drop(o, room_of_play())
					return true
				end,
			}
		end
	end
	fill(d, entries)
end

debug_dlg = dlg(marked {
	nam = "Debug Tool",
	dsc = "Select tool.",
	obj = {
		again("Go to location...", function()
			dbg_choose_location:gen()
			return walk(dbg_choose_location)
		end),
		again("Get object...", function()
			dbg_choose_object:gen()
			return walk(dbg_choose_object)
		end),
		again("Put object...", function()
			dbg_drop_object:gen()
			return walk(dbg_drop_object)
		end),
		again("Current scene...", function()
			return dbg_list_objects()
		end),
		again("Inventory...", function()
			return dbg_list_inv()
		end),
		again("Dump object...", function()
			return walk(dbg_dump_object)
		end),
		again("Exec Lua string...", function()
			return walk(dbg_execute_cmd)
		end),
		again("Exit", function()
			return dbg_exit()
		end),
	},
})

dbg_choose_location = dlg(marked { nam = "Go to", dsc = "Select location.", gen = choose_location,
	obj = { back_phrase() } })
dbg_choose_object = dlg(marked { nam = "Get object", dsc = "Select object to get.", gen = choose_object,
	obj = { back_phrase() } })
dbg_drop_object = dlg(marked { nam = "Drop object", dsc = "Select object to drop.", gen = drop_object,
	obj = { back_phrase() } })

------------------------------------------------------------------------
-- The two rooms with a text field

local function disp_save(self, name, h, need)
	if need then
		h:write(name, "  = dbg_disp_obj();\n")
	end
	vorn.savemembers(h, self, name, false)
end

function dbg_disp_obj()
	return obj {
		nam = "disp",
		act = true,
		dsc = function(s)
			local t = s._txt
			s._txt = nil
			return t
		end,
		save = disp_save,
	}
end

local function button(label, f)
	return obj {
		nam = label,
		dsc = "^{" .. label .. "}",
		act = function()
			local a, b = f()
			if a == nil and b == nil then
				return true
			end
			return a, b
		end,
	}
end

local dump_field = inp("dbg_dump_input", "{Enter object}: ", "main")
local exec_field = inp("dbg_exec_input", "{Enter cmd}: ", 'return "Hello, world!"')
dump_disp, exec_disp = dbg_disp_obj(), dbg_disp_obj()

-- A name typed into the field: a global, else an object of the room of play.
local function typed_object(s)
	local ok, o = pcall(vorn.ref, s, true)
	if ok and type(o) == "table" then
		return o
	end
	local r = room_of_play()
	if r and type(r.srch) == "function" then
		local found = r:srch(s, true)
		found = vorn.member_of(found) or found
		if type(found) == "table" then
			return found
		end
	end
	return s
end

local function field_done(field)
	return function()
		field:state(false)
	end
end

dbg_dump_object = room(marked {
	nam = "Dump object",
	dsc = "Enter object name here to dump.",
	obj = {
		dump_field,
		button("Dump here", function() dbg_dump_obj(room_of_play()) end),
		button("Dump player", function() dbg_dump_obj(vorn.me()) end),
		button("Dump lifes", function() dbg_dump_obj(tool.lifes) end),
		button("Dump ways", function()
			local r = room_of_play()
			dbg_dump_obj(r and r.way)
		end),
		button("Dump globals", function() dbg_dump_globals() end),
		button("Back", function() return back() end),
		dump_disp,
	},
	inp_enter = function()
		local s = dump_field:text()
		if s == "" then
			return back()
		end
		dbg_dump_obj(typed_object(s))
		return true
	end,
	exit = field_done(dump_field),
})

local function results_text(r)
	local out = {}
	for i = 2, r.n do
		if type(r[i]) == "string" then
			out[#out + 1] = r[i]
		end
	end
	return concat(out, " ")
end

dbg_execute_cmd = room(marked {
	nam = "Execute Lua code",
	dsc = "Enter Lua code here to exec.",
	obj = {
		exec_field,
		button("Back", function() return back() end),
		exec_disp,
	},
	inp_enter = function()
		local s = exec_field:text()
		if s == "" then
			return back()
		end
		local chunk = compile(s, "=exec")
		if not chunk then
			exec_disp._txt = "^^Error in exec."
			return true
		end
		local r = { n = 0 }
		local function keep(...)
			r = { n = select("#", ...), ... }
		end
		keep(pcall(chunk))
		if not r[1] then
			exec_disp._txt = "^^" .. plain(r[2])
		else
			exec_disp._txt = "^^" .. results_text(r)
		end
		return true
	end,
	exit = field_done(exec_field),
})

------------------------------------------------------------------------
-- The entry, the key and the commands

tool = menu {
	nam = txtb("debug") or "debug",
	key_name = "debug_tool",
	debug = true,
	system_type = true,
	lifes = list {},
	inv = function()
		return open()
	end,
}
debug_tool = tool

local function in_tool()
	return is_debug(vorn.here())
end

common.on_input("key", function(previous, down, key)
	if key == "f7" and down then
		if in_tool() then
			return "exit_debug"
		end
		return "use_debug"
	end
	return previous(down, key)
end)

local function exit_command()
	if not in_tool() then
		return nil, true
	end
	dump_field:state(false)
	exec_field:state(false)
	vorn.me().where = vorn.deref(debug_dlg)
	return dbg_exit()
end

-- The two commands reach the game's `action` (no room holds such a thing).
-- A game file that sets its own `action` again on a restart or a load is
-- wrapped again when the game starts.
local action
local function wrap_action()
	if game.action == action then
		return
	end
	action = vorn.hook(game.action, function(previous, self, w, ...)
		if w == "use_debug" then
			return open()
		elseif w == "exit_debug" then
			return exit_command()
		end
		return previous(self, w, ...)
	end)
	game.action = action
end
wrap_action()

vorn.module_start(function()
	wrap_action()
	local p = vorn.me()
	if type(p) == "table" and type(p.obj) == "table" and not p:srch(tool, true) then
		putf(tool, p)
	end
end)

return tool
