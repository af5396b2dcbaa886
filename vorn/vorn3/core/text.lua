-- Text references and the formatter.
--
-- Namespace functions: fmt, for_each_xref, for_each_xref_outer, cacheable.
-- Object method: __xref (binds a description's links to its object).
-- Every scan here is a single left-to-right walk over the text, so the
-- formatter stays linear in the length of a text without substitutions.
local std = vorn
local type, rawget, rawset, select, tostring = type, rawget, rawset, select, tostring

local BACKSLASH, OPEN, CLOSE = 92, 123, 125

-- Drops a leading namespace argument, so std:f(x) and std.f(x) agree.
local function args(...)
	if (...) == std and select('#', ...) > 0 then return select(2, ...) end
	return ...
end

-- The position of the first unescaped `ch` in s at or after `from`.
-- A backslash escapes the character after it, itself included.
local function find_unescaped(s, ch, from)
	local i = from or 1
	local pat = '[\\' .. ch:gsub('%p', '%%%0') .. ']'
	while true do
		local j = s:find(pat, i)
		if not j then return end
		if s:byte(j) == BACKSLASH then
			i = j + 2
		else
			return j
		end
	end
end

------------------------------------------------------------------------
-- Groups

-- The unescaped brace of s after the position `last`: its position and byte.
-- `for j, c in next_brace, s, 0` walks them all.
local function next_brace(s, last)
	local i = last + 1
	while true do
		local j = s:find('[\\{}]', i)
		if not j then return end
		local c = s:byte(j)
		if c ~= BACKSLASH then return j, c end
		i = j + 2
	end
end

-- Puts fn(group), or the group when fn gives nothing, in place of the group
-- s:sub(first, last); answers where the text after it starts.
local function replace_group(out, s, pos, first, last, fn)
	local g = s:sub(first, last)
	local r = fn(g)
	if r == nil or r == false then r = g end
	out[#out + 1] = s:sub(pos, first - 1)
	out[#out + 1] = std.tostr(r)
	return last + 1
end

-- s itself when no group was replaced, else the pieces and the rest of s.
local function joined(out, s, pos)
	if pos == 1 then return s end
	out[#out + 1] = s:sub(pos)
	return table.concat(out)
end

-- Replaces every innermost group "{...}" (non-empty, no unescaped brace
-- inside) by fn(group); a result of nothing keeps the group.
local function for_each_xref(s, fn)
	local out, pos, open = {}, 1, nil
	for j, c in next_brace, s, 0 do
		if c == OPEN then
			open = j
		else
			if open and j > open + 1 then
				pos = replace_group(out, s, pos, open, j, fn)
			end
			open = nil
		end
	end
	return joined(out, s, pos)
end

function std.for_each_xref(...)
	return for_each_xref(args(...))
end

-- Replaces every outermost balanced group by fn(group). The scan goes on
-- after the group it replaced, never into what fn gave back.
local function for_each_xref_outer(s, fn)
	local out, pos, depth, start = {}, 1, 0, nil
	for j, c in next_brace, s, 0 do
		if c == OPEN then
			if depth == 0 then start = j end
			depth = depth + 1
		elseif depth > 0 then
			depth = depth - 1
			if depth == 0 then
				pos = replace_group(out, s, pos, start, j, fn)
			end
		end
	end
	if depth > 0 then
		std.err("Unpaired '{' in:" .. s, 3)
	end
	return joined(out, s, pos)
end

function std.for_each_xref_outer(...)
	return for_each_xref_outer(args(...))
end

-- The characters of s outside any nested group.
local function top_level(s)
	local out, pos, depth = {}, 1, 0
	for j, c in next_brace, s, 0 do
		if c == OPEN then
			if depth == 0 then out[#out + 1] = s:sub(pos, j - 1) end
			depth = depth + 1
		elseif depth > 0 then
			depth = depth - 1
			if depth == 0 then pos = j + 1 end
		end
	end
	if depth == 0 then out[#out + 1] = s:sub(pos) end
	return table.concat(out)
end

------------------------------------------------------------------------
-- Binding a description to its object

local function reference_of(o)
	local nam = o.nam
	if type(nam) == 'number' then return '# ' .. std.tostr(nam) end
	return std.tostr(nam)
end

-- What the running binding puts into groups. One callback serves every
-- binding, so that binding a description makes no function; a binding inside
-- another (a game's `tostr` that binds) keeps the outer state and gives it back.
local bind_ref, bind_delim, bind_found = nil, nil, false

local function bind_group(g)
	bind_found = true
	local inner = g:sub(2, -2)
	if find_unescaped(top_level(inner), bind_delim) then return g end
	return '{' .. bind_ref .. bind_delim .. inner .. '}'
end

function std.obj.__xref(s, str, force)
	if type(str) ~= 'string' then return end
	local ref = std.esc(reference_of(s))
	local delim = std.delim
	local outer_ref, outer_delim, outer_found = bind_ref, bind_delim, bind_found
	bind_ref, bind_delim, bind_found = ref, delim, false
	local r = for_each_xref_outer(str, bind_group)
	local found = bind_found
	bind_ref, bind_delim, bind_found = outer_ref, outer_delim, outer_found
	if not found and force then
		r = '{' .. ref .. delim .. str .. '}'
	end
	return r
end

------------------------------------------------------------------------
-- Reading a reference

-- "@name args" and "$name args": the object and its parsed arguments.
local function system_ref(ref)
	local name, rest = ref:match('^([^ \t]*)[ \t](.*)$')
	if not name then return std.ref(ref), {} end
	local words = std.parse_cmd(std.strip(rest)) or {}
	return std.ref(name), words
end

-- The arguments of a link that has none; never written to (a substitution
-- adds its text to a copy).
local NO_ARGS = {}

local AT, HASH = 64, 35

local function object_of(ref)
	local c = ref:byte(1)
	if c == AT or ref:find('$', 1, true) then
		return system_ref(ref)
	end
	if c == HASH then
		local num = ref:match('^# ([%-%d]+)$')
		if num and tonumber(num) then return std.ref(tonumber(num)), NO_ARGS end
		if std.is_tag(ref) then
			local room = std.here()
			return room and (room:lookup(ref)), NO_ARGS
		end
	end
	return std.ref(ref), NO_ARGS
end

-- The object and field whose text holds a reference, for the error about
-- it: the formatter sees the whole scene, made of many objects' texts.
local function text_owner(ref)
	local pattern = "{" .. ref
	local function field_holding(o)
		for _, fields in ipairs { o, rawget(o, "__ro") or {} } do
			for _, k in ipairs(std.sorted_keys(fields)) do
				local v = rawget(fields, k)
				local own = type(k) == "string" and k:sub(1, 2) == "__"
				if not own and type(v) == "string" and v:find(pattern, 1, true) then return k end
			end
		end
	end
	for _, k in ipairs(std.sorted_keys(std.objects)) do
		local o = std.objects[k]
		local field = std.is_obj(o) and field_holding(o)
		if field then return o, field end
	end
end

-- Turns one link into output. `pass` records that a substitution ran.
local function resolve_link(ref, text, pass)
	ref = std.strip(ref) or ''
	local o, a = object_of(ref)
	if not std.is_obj(o) then
		if std.debug_xref then
			local owner, field = text_owner(ref)
			if owner then
				std.err_in(owner, field, "Wrong object in xref: " .. ref)
			end
			std.err("Wrong object in xref: " .. ref, 3)
		else
			std.dprint("Wrong xref: " .. ref)
		end
		return text
	end
	local n = #a
	if std.is_system(o) and std.tostr(o.nam):sub(1, 1) == '$' then
		if a == NO_ARGS then a = {} end
		a[n + 1] = text
		pass.subst = true
		local r, v = std.method(o, 'act', std.unpack(a, 1, n + 1))
		if v == nil or v == false then return text end
		if r == nil then return '' end
		return std.tostr(r)
	end
	if text == '' then
		std.warn("A link to " .. std.tostr(o.nam) .. " has no text, so the player cannot see it: {" .. ref .. "}")
	end
	local r
	if n == 0 then
		r = std.ref('@iface'):xref(text, o)
	else
		r = std.ref('@iface'):xref(text, o, std.unpack(a, 1, n))
	end
	if r == nil then return '' end
	return std.tostr(r)
end

------------------------------------------------------------------------
-- The formatter

-- Normalises blanks and line breaks: runs of blanks become one space,
-- "^" a newline, "\^" a plain "^". No line starts or ends with blanks: an
-- object without a description leaves the separator it was given behind its
-- neighbour, often at the end of a paragraph or of the screen.
local CARETS = { ['^'] = '\n', ['\\^'] = '^' }

local function layout(s)
	s = s:gsub('[ \t\n]+', std.space_delim)
	s = s:gsub('\\?%^', CARETS)
	s = s:gsub('[ \t]*\n[ \t]*', '\n')
	return (s:gsub('[ \t]+$', ''))
end

-- Hides the reference of every innermost group behind its number in refs.
-- One callback serves every call; the state is the running call's.
local hiding_refs, hiding_delim

local function hide_group(g)
	local refs, delim = hiding_refs, hiding_delim
	local content = g:sub(2, -2)
	if content:sub(1, #delim) == delim then return g end
	local k = find_unescaped(content, delim)
	local ref, rest = content, ''
	if k then
		ref, rest = content:sub(1, k - 1), content:sub(k + #delim)
	end
	refs[#refs + 1] = ref
	return '{' .. #refs .. delim .. rest .. '}'
end

local function hide_refs(s, refs)
	local outer_refs, outer_delim = hiding_refs, hiding_delim
	hiding_refs, hiding_delim = refs, std.delim
	local r = for_each_xref(s, hide_group)
	hiding_refs, hiding_delim = outer_refs, outer_delim
	return r
end

-- The state of the running resolution, read by one callback shared by every
-- pass. A link runs game code, which may format texts of its own (and even
-- catch an error of one), so each group takes the state into locals first and
-- puts it back once its link is resolved.
local resolving_refs, resolving_pass, resolving_delim

local function resolve_group(g)
	local refs, pass, delim = resolving_refs, resolving_pass, resolving_delim
	local num, rest = g:match('^{(%d+)(.*)}$')
	if not num or rest:sub(1, #delim) ~= delim then return end
	local ref = refs[tonumber(num)]
	if not ref then return end
	local text = std.unesc(rest:sub(#delim + 1), delim)
	local r = resolve_link(std.unesc(ref, delim), text, pass)
	resolving_refs, resolving_pass, resolving_delim = refs, pass, delim
	return r
end

local function resolve_refs(s, refs, pass)
	local outer_refs, outer_pass, outer_delim = resolving_refs, resolving_pass, resolving_delim
	resolving_refs, resolving_pass, resolving_delim = refs, pass, std.delim
	local r = for_each_xref(s, resolve_group)
	resolving_refs, resolving_pass, resolving_delim = outer_refs, outer_pass, outer_delim
	return r
end

------------------------------------------------------------------------
-- Native scans

-- The host may do the byte scans above natively (host/api/text_primitives.cpp)
-- under the same contracts; the Lua versions serve other hosts and what the
-- native ones decline (texts that are not strings, a `space_delim` holding "%").
do
	local function native(name)
		local f = rawget(_G, 'narvel_text_' .. name)
		if type(f) == 'function' then return f end
	end
	local n_layout, n_find, n_top = native 'layout', native 'find_unescaped', native 'top_level'
	local n_each, n_outer, n_hide = native 'for_each_xref', native 'for_each_xref_outer', native 'hide_refs'
	local lua_layout, lua_find, lua_top = layout, find_unescaped, top_level
	local lua_each, lua_outer, lua_hide = for_each_xref, for_each_xref_outer, hide_refs
	if n_layout then
		layout = function(s)
			return n_layout(s, std.space_delim) or lua_layout(s)
		end
	end
	if n_find then
		find_unescaped = function(s, ch, from)
			if type(s) ~= 'string' or type(ch) ~= 'string' then return lua_find(s, ch, from) end
			return n_find(s, ch, from)
		end
	end
	if n_top then
		top_level = function(s)
			if type(s) ~= 'string' then return lua_top(s) end
			return n_top(s)
		end
	end
	if n_each then
		for_each_xref = function(s, fn)
			if type(s) ~= 'string' then return lua_each(s, fn) end
			return n_each(s, fn, std.tostr)
		end
	end
	if n_outer then
		for_each_xref_outer = function(s, fn)
			if type(s) ~= 'string' then return lua_outer(s, fn) end
			local r, unpaired = n_outer(s, fn, std.tostr)
			if unpaired then std.err("Unpaired '{' in:" .. s, 3) end
			return r
		end
	end
	if n_hide then
		hide_refs = function(s, refs)
			if type(s) ~= 'string' or type(std.delim) ~= 'string' then return lua_hide(s, refs) end
			return n_hide(s, refs, std.delim)
		end
	end
end

-- A substitution that keeps producing substitutions would never end; past
-- this many passes the text is left as it stands.
local MAX_PASSES = 64

-- The pattern of an escaped delimiter, made once per delimiter.
local escaped_delim_patterns = {}

local function escaped_delim_pattern(delim)
	local p = escaped_delim_patterns[delim]
	if not p then
		p = '\\' .. delim:gsub('%p', '%%%0')
		escaped_delim_patterns[delim] = p
	end
	return p
end

-- A text without a brace has no group to hide or resolve: the game's filter
-- alone sees it, and nothing it makes of it resolves, for no reference was
-- hidden.
local function fmt_plain(str, filter, state)
	if type(filter) == 'function' then
		local filtered = filter(str, state)
		if type(filtered) == 'string' then str = filtered end
	end
	return str
end

local function fmt(str, filter, state)
	if type(str) ~= 'string' then return end
	str = layout(str)
	local first, passes = true, 0
	if not str:find('{', 1, true) then
		str = fmt_plain(str, filter, state)
		-- the escapes below are all that is left to settle
		first, passes = false, MAX_PASSES
	end
	while passes < MAX_PASSES do
		passes = passes + 1
		local refs, pass = {}, { subst = false }
		str = hide_refs(str, refs)
		if first and type(filter) == 'function' then
			local filtered = filter(str, state)
			if type(filtered) == 'string' then str = filtered end
		end
		first = false
		str = resolve_refs(str, refs, pass)
		if not pass.subst then break end
	end
	str = str:gsub('\\([{}])', '%1')
	if state then
		local delim = std.delim
		str = str:gsub(escaped_delim_pattern(delim), delim)
	end
	return str
end

function std.fmt(...)
	return fmt(args(...))
end

------------------------------------------------------------------------
-- Per-command cache

local NOTHING, RUNNING = {}, {}

function std.cacheable(...)
	local key, f = args(...)
	return function(...)
		local cache = std.cache
		if type(cache) ~= 'table' then
			cache = {}
			std.cache = cache
		end
		local v = cache[key]
		if v == RUNNING or v == NOTHING then return end
		if v ~= nil then return v end
		cache[key] = RUNNING
		local r = f(...)
		local keep = r
		if r == nil then keep = NOTHING end
		cache[key] = keep
		-- `f` may have run a command of its own, which started a new cache.
		if type(std.cache) == 'table' then std.cache[key] = keep end
		return r
	end
end
