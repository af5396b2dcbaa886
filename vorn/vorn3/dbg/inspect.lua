-- The debugger's inspection commands: listing, finding and showing objects,
-- rooms and declarations, and the values of Lua expressions. They only read
-- the world (a handler that fails while being shown shows nothing); what
-- they find goes to the console through `out`.
--
-- `require 'dbg.inspect'` gives a function of `out` (which appends texts to
-- the console's output) answering the commands and the lookups the rest of
-- the debugger shares: system, world, utf8_codepage, quiet, object_named,
-- verb_argument, is_room, registered_objects.
local std = vorn

local tostring, type, pairs, ipairs = tostring, type, pairs, ipairs
local concat = table.concat

return function(out)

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
	local INTERNAL_FIELDS = { __ro = true, __var = true, __list = true, __in = true, __dirty_flag = true }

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
		-- an object declared without contents makes its list when first asked
		if rawget(o, '__ro') then local _ = o.obj end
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

	-- The console lists everything but itself.
	local function not_console(o)
		return o ~= system '@dbg'
	end

	local function find_obj(text)
		for _, o in ipairs(registered_objects(not_console)) do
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
		for _, o in ipairs(registered_objects(not_console)) do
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

	return {
		system = system,
		world = world,
		utf8_codepage = utf8_codepage,
		quiet = quiet,
		object_named = object_named,
		verb_argument = verb_argument,
		is_room = is_room,
		registered_objects = registered_objects,
		find_obj = find_obj,
		find_dsc = find_dsc,
		show_obj = show_obj,
		show_inv = show_inv,
		show_room = show_room,
		show_declarations = show_declarations,
		dump_expression = dump_expression,
		eval_code = eval_code,
	}
end
