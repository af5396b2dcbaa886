-- vorn2 objects and lists: references (`ref`, `deref`), the ordered walk
-- `opairs`, the constructors `obj` and `list`, kind tests, enabling, names,
-- the allocator of objects made during play, virtual objects and rooms.
--
-- What the other parts use:
--   vorn.obj_ops    default operations every `obj` gets when it lacks them
--                   (xref, look, enable, disable, disabled, enable_all,
--                   disable_all, remove, srch, str, save); replace an entry to
--                   change what objects made from then on get
--   vorn.list_ops   the operations `list` copies into every list (add, set,
--                   cat, zap, del, purge, replace, look, name, byid, srch, str,
--                   check, save, enable, disable, enable_all, disable_all)
--   vorn.obj_prepare  functions run on the table first by `obj` (declarations)
--   vorn.obj(v), vorn.list(v)   the constructors (the globals call these, so
--                   replacing the member replaces every constructor's use)
--   vorn.object_module  true once the "object" module has loaded
--   vorn.ref_key(text)  resolves a key name without running code (nil when the
--                   text is not a key name or a step of it is missing)
--   vorn.member_of(v)   what a list member stands for (an object, or what its
--                   key name names); lists search with it, so a word typed by
--                   the player is never run as code
--   vorn.list_adders(resolve), vorn.names_of(name_of, sep, nested)   the makers of
--                   the lists' add/set and of the name texts (the object module's
--                   versions are made with them)
--   vorn.opairs(t), vorn.number_keys(t), vorn.list_length(l)
--   vorn.ordered_keys(t)  the number keys in order and their count; nil in
--                   place of the keys when they are 1 .. count (key i is i)
--   vorn.key_walker()  a copy of ordered_keys for one place that walks lists
--                   often (LuaJIT then compiles that place's walk apart)
--   vorn.found_at[o]  the key at which the numbering last found o in a list (a
--                   hint for searches, to be checked: rawget(list, k) == o)
-- A list member is a key name (or an object without one) until the object
-- module loads; from then on it is the object itself.

local vorn = vorn
local type, tostring, tonumber, pairs, select = type, tostring, tonumber, pairs, select
local find, sub = string.find, string.sub
local err = vorn.err

-- references

-- Reads a quoted string literal of a key name at position i of s (the quote
-- char at i); answers its value and the position after it.
local escapes = { n = "\n", t = "\t", r = "\r", a = "\a", b = "\b", f = "\f", v = "\v",
	["\\"] = "\\", ['"'] = '"', ["'"] = "'", ["\n"] = "\n" }
local function read_quoted(s, i)
	local q = s:sub(i, i)
	local out = {}
	i = i + 1
	while i <= #s do
		local c = s:sub(i, i)
		if c == q then
			return table.concat(out), i + 1
		elseif c == "\\" then
			local d = s:sub(i + 1, i + 1)
			local digits = s:match("^%d%d?%d?", i + 1)
			if digits then
				local n = tonumber(digits)
				if n > 255 then
					return nil
				end
				out[#out + 1] = string.char(n)
				i = i + 1 + #digits
			elseif escapes[d] then
				out[#out + 1] = escapes[d]
				i = i + 2
			else
				return nil
			end
		else
			out[#out + 1] = c
			i = i + 1
		end
	end
	return nil
end

-- The steps of a key name: an identifier, then any of .name, [number], ["text"].
-- Nil when the text is anything else.
local function key_steps(s)
	local first, i = s:match("^%s*([%a_][%w_]*)()")
	if not first then
		return nil
	end
	local steps = { first }
	while true do
		i = s:match("^%s*()", i)
		if i > #s then
			return steps
		end
		local c = s:sub(i, i)
		if c == "." then
			local name, j = s:match("^%.%s*([%a_][%w_]*)()", i)
			if not name then
				return nil
			end
			steps[#steps + 1] = name
			i = j
		elseif c == "[" then
			local j = s:match("^%[%s*()", i)
			local q = s:sub(j, j)
			local key
			if q == '"' or q == "'" then
				key, j = read_quoted(s, j)
				if key == nil then
					return nil
				end
			else
				local num, k = s:match("^(%-?%d+%.?%d*)()", j)
				if not num then
					return nil
				end
				key, j = tonumber(num), k
			end
			j = s:match("^%s*%]()", j)
			if not j then
				return nil
			end
			steps[#steps + 1] = key
			i = j
		else
			return nil
		end
	end
end

local KEYWORDS = {}
for w in ("and break do else elseif end false for function goto if in local nil not or repeat return then true until while"):gmatch("%a+") do
	KEYWORDS[w] = true
end

-- Whether a text is a plain name (an identifier), remembered for the texts
-- met most; the memory is dropped whole when it grows large.
local plain_names, plain_count = {}, 0

local function is_plain_name(x)
	local known = plain_names[x]
	if known ~= nil then
		return known
	end
	known = find(x, "^[%a_][%w_]*$") ~= nil
	if plain_count >= 512 then
		plain_names, plain_count = {}, 0
	end
	plain_names[x] = known
	plain_count = plain_count + 1
	return known
end

-- Resolves a key name by indexing, running no code of the text. Answers
-- nil, false when the text is no key name, and nil, true when it is one
-- but a step on the way is missing.
function vorn.ref_key(s)
	if type(s) == "string" and is_plain_name(s) then
		if KEYWORDS[s] then
			return nil, false
		end
		return rawget(_G, s), true
	end
	local steps = key_steps(s)
	if not steps or KEYWORDS[steps[1]] then
		return nil, false
	end
	local v = rawget(_G, steps[1])
	for i = 2, #steps do
		if type(v) ~= "table" then
			return nil, true
		end
		v = v[steps[i]]
	end
	return v, true
end

local function ref(x, nofunc)
	local t = type(x)
	if t == "table" then
		return x
	end
	if t == "string" then
		if is_plain_name(x) then
			return rawget(_G, x)
		end
		local v, is_key = vorn.ref_key(x)
		if is_key and v ~= nil then
			return ref(v, nofunc)
		end
		local f = vorn.eval("return " .. x)
		if not f then
			return nil
		end
		return ref(f(), nofunc)
	end
	if t == "function" and not nofunc then
		local ok, v = vorn.pcall(x)
		if not ok then
			return nil
		end
		return ref(v)
	end
	return nil
end
vorn.ref = ref

local function deref(x)
	if type(x) == "table" and type(x.key_name) == "string" then
		return x.key_name
	end
	return x
end
vorn.deref = deref

-- What a member of a list stands for: the object itself, or what its key
-- name names. A text that is no key name resolves to nothing here, so a word
-- typed by the player never runs as code.
local function member_of(v)
	if type(v) == "table" then
		return v
	end
	if type(v) == "string" then
		local o = vorn.ref_key(v)
		if type(o) == "table" then
			return o
		end
	end
	return nil
end
vorn.member_of = member_of

-- The ordered walk: keys that are numbers, in ascending order.
local function number_keys(t)
	local keys = {}
	for k in pairs(t) do
		if type(k) == "number" then
			keys[#keys + 1] = k
		end
	end
	table.sort(keys)
	return keys
end
vorn.number_keys = number_keys

-- Texts met as keys of the tables walked (the operations of lists, mostly):
-- known not to be numbers without asking `type`. At most NAMES_KNOWN of them.
local names, known = {}, { count = 0, limit = 256 }

-- The number keys of t in ascending order, and their count. When they are
-- exactly 1 .. count (a list without gaps, as most are), no table is made:
-- the first answer is nil and key i is i.
local ORDERED_KEYS = [[
local names, known, number_keys, pairs, type = ...
return function(t)
	local n, top, plain = 0, 0, true
	for k in pairs(t) do
		if names[k] == nil then
			local kind = type(k)
			if kind == "number" then
				n = n + 1
				if plain then
					if k >= 1 and k % 1 == 0 then
						if k > top then
							top = k
						end
					else
						plain = false
					end
				end
			elseif kind == "string" and known.count < known.limit then
				names[k] = true
				known.count = known.count + 1
			end
		end
	end
	if plain and top == n then
		return nil, n
	end
	return number_keys(t), n
end
]]
local SOURCE = vorn.getinfo(1, "S").source

-- A copy of ordered_keys of its own for one place of the runtime. LuaJIT
-- compiles the loop of each copy apart, so that leaving it goes on into the
-- one caller it serves; one function shared by every walk of a list would
-- leave its loop for a different caller each time and run uncompiled.
function vorn.key_walker()
	return vorn.eval(ORDERED_KEYS, SOURCE)(names, known, number_keys, pairs, type)
end
local ordered_keys = vorn.key_walker()
vorn.ordered_keys = ordered_keys
-- the walks of the runtime, each with its own copy
local names_keys, held_keys, search_keys = vorn.key_walker(), vorn.key_walker(), vorn.key_walker()
local look_keys, name_keys, id_keys, srch_keys = vorn.key_walker(), vorn.key_walker(), vorn.key_walker(), vorn.key_walker()

-- Object -> the key at which the numbering last found it in a list: a hint
-- that lets a search that finds the object there answer without walking the
-- list (the hint is checked; a search that does not confirm it walks).
local found_at = setmetatable({}, { __mode = "k" })
vorn.found_at = found_at

local function opairs(t)
	local keys, n = ordered_keys(t)
	local i = 0
	if keys == nil then
		return function()
			i = i + 1
			if i > n then
				return nil
			end
			return i, t[i], i
		end
	end
	return function()
		i = i + 1
		local k = keys[i]
		if k == nil then
			return nil
		end
		return i, t[k], k
	end
end
vorn.opairs = opairs
_G.opairs = opairs

-- kind tests

local function flag_test(flag)
	return function(v)
		return type(v) == "table" and v[flag] ~= nil and v[flag] ~= false
	end
end

isObject = flag_test("object_type")
isRoom = flag_test("location_type")
isDialog = flag_test("dialog_type")
isPhrase = flag_test("phrase_type")
isPlayer = flag_test("player_type")
isXaction = flag_test("xaction_type")
isVroom = flag_test("vroom_type")
isVobject = flag_test("vobject_type")
function isList(v)
	return type(v) == "table" and v.list_type == true
end
function isDisabled(v)
	return type(v) == "table" and (v._disabled == true or v._disabled == -1)
end
function isRemoved(v)
	return type(v) == "table" and v._disabled == -1
end

-- names

function vorn.nameof(v)
	if isObject(v) then
		return (vorn.call(v, "nam"))
	end
end
nameof = vorn.nameof

function vorn.dispof(v)
	if not isObject(v) then
		return nil
	end
	if rawget(_G, "game") and game.gui then
		local d = vorn.call(v, "disp")
		if d ~= nil then
			return d
		end
	end
	return (vorn.call(v, "nam"))
end

function vorn.xref(s, ...)
	if type(s) ~= "string" then
		return nil
	end
	return iface:xref(s, ...)
end

-- The texts joined by sep, skipping nil.
local function append(acc, s, sep)
	if s == nil then
		return acc
	end
	if acc == nil then
		return s
	end
	return acc .. sep .. s
end

-- The names of the objects in a list, each through `xref` of `vorn`; with
-- `nested`, each followed by the names of what it holds. `name_of` gives
-- the name shown (false or nil hides it), `sep()` the separator.
function vorn.names_of(name_of, sep, nested)
	local function names(l)
		local acc
		local d = sep()
		local keys, n = names_keys(l)
		for i = 1, n do
			local o = member_of(l[keys and keys[i] or i])
			if o and not isDisabled(o) then
				local name = name_of(o)
				if name ~= nil and name ~= false then
					acc = append(acc, vorn.xref(tostring(name), o), d)
				end
				if nested and o.obj then
					acc = append(acc, names(o.obj), d)
				end
			end
		end
		return acc
	end
	return names
end

local function plain_name(o)
	return (vorn.call(o, "nam"))
end

local function comma()
	return ","
end

-- default operations of objects

local ops = {}
vorn.obj_ops = ops

-- Braces mark links in a description: "\{" and "\}" are literal braces,
-- an unmatched brace stays as it is, and an opening brace inside a link is
-- dropped.
local function escaped_brace(str, i)
	local c = str:sub(i + 1, i + 1)
	return str:sub(i, i) == "\\" and (c == "{" or c == "}")
end

-- The text of a link from the opening brace at `i`: its text and the
-- position of its closing brace, or nil when none closes it.
local function link_at(str, i)
	local k = i + 1
	-- Mostly the link holds no brace and no backslash before its end.
	local close = find(str, "}", k, true)
	if not close then
		return nil
	end
	local open, bs = find(str, "{", k, true), find(str, "\\", k, true)
	if (not open or open > close) and (not bs or bs > close) then
		return sub(str, k, close - 1), close
	end
	local inner = {}
	while true do
		local m = str:find("[\\{}]", k)
		if not m then
			return nil
		end
		if m > k then
			inner[#inner + 1] = str:sub(k, m - 1)
		end
		local c = str:sub(m, m)
		if c == "}" then
			return table.concat(inner), m
		elseif c == "{" then
			k = m + 1
		elseif escaped_brace(str, m) then
			inner[#inner + 1] = str:sub(m + 1, m + 1)
			k = m + 2
		else
			inner[#inner + 1] = c
			k = m + 1
		end
	end
end

function ops.xref(self, str)
	if type(str) ~= "string" then
		return nil
	end
	if not isObject(self) then
		return str
	end
	-- the next "{" and the next backslash, each found again once passed
	local open, bs = find(str, "{", 1, true), find(str, "\\", 1, true)
	if not open and not bs then
		return str
	end
	local out = {}
	local i, n = 1, #str
	while i <= n do
		if open and open < i then
			open = find(str, "{", i, true)
		end
		if bs and bs < i then
			bs = find(str, "\\", i, true)
		end
		local j = open
		if not j or (bs and bs < j) then
			j = bs
		end
		if not j then
			out[#out + 1] = str:sub(i)
			break
		end
		if j > i then
			out[#out + 1] = str:sub(i, j - 1)
		end
		if escaped_brace(str, j) then
			out[#out + 1] = str:sub(j + 1, j + 1)
			i = j + 2
		elseif str:sub(j, j) == "\\" then
			out[#out + 1] = "\\"
			i = j + 1
		else
			local text, close = link_at(str, j)
			if text then
				out[#out + 1] = vorn.xref(text, self) or text
				i = close + 1
			else
				out[#out + 1] = "{"
				i = j + 1
			end
		end
	end
	return table.concat(out)
end

local function desc_of(o)
	if isDisabled(o) then
		return nil
	end
	local d = vorn.call(o, "dsc")
	if type(d) ~= "string" then
		d = nil
	elseif rawget(_G, "game") and game.hinting then
		d = o:xref(d)
	else
		d = d:gsub("[{}]", "")
	end
	local l = o.obj
	if not l then
		return d
	end
	local keys, n = held_keys(l)
	for i = 1, n do
		local h = member_of(l[keys and keys[i] or i])
		if h then
			local s = desc_of(h)
			if s then
				d = d and (d .. " " .. s) or s
			end
		end
	end
	return d
end
vorn.desc_of = desc_of

function ops.look(self)
	return desc_of(self)
end

function ops.enable(self)
	self._disabled = false
	return self
end

function ops.disable(self)
	self._disabled = true
	return self
end

function ops.remove(self)
	self._disabled = -1
	return self
end

function ops.disabled(self)
	return self._disabled == true
end

function ops.enable_all(self)
	for _, v in opairs(self.obj) do
		local o = member_of(v)
		if isObject(o) then
			o:enable()
		end
	end
end

function ops.disable_all(self)
	for _, v in opairs(self.obj) do
		local o = member_of(v)
		if isObject(o) then
			o:disable()
		end
	end
end

local function srch_in(self, n, dis)
	if isDisabled(self) and not dis then
		return nil
	end
	local l = self.obj
	local found = l:srch(n, dis)
	if found then
		return found, self
	end
	local keys, count = search_keys(l)
	for i = 1, count do
		local o = member_of(l[keys and keys[i] or i])
		if o and o.obj then
			local f, w = srch_in(o, n, dis)
			if f then
				return f, w
			end
		end
	end
	return nil
end

function ops.srch(self, n, dis)
	return srch_in(self, n, dis)
end

local held_names = vorn.names_of(plain_name, comma, true)

function ops.str(self)
	if isDisabled(self) then
		return nil
	end
	return held_names(self.obj)
end

function ops.save(self, ...)
	if vorn.obj_save then
		return vorn.obj_save(self, ...)
	end
end

-- lists

local lops = {}
vorn.list_ops = lops

-- The searches by reference, name and number, over the list's keys in order.
local function key_of(self, keys, n, x)
	local o
	if type(x) == "table" then
		o = x
	elseif type(x) == "string" then
		o = member_of(x)
	end
	if o == nil then
		return nil
	end
	for i = 1, n do
		local k = keys and keys[i] or i
		local v = self[k]
		if v == o or (type(v) == "string" and member_of(v) == o) then
			return k
		end
	end
	return nil
end

local function nam_text(o)
	local n = o.nam
	if type(n) == "function" then
		n = vorn.call(o, "nam")
	end
	return tostring(n)
end

local function key_by_name(self, keys, n, s, dis)
	s = tostring(s)
	for i = 1, n do
		local k = keys and keys[i] or i
		local o = member_of(self[k])
		if o and nam_text(o) == s and (dis or not isDisabled(o)) then
			return k
		end
	end
	return nil
end

local function key_by_id(self, keys, count, n, dis)
	for i = 1, count do
		local k = keys and keys[i] or i
		local o = member_of(self[k])
		if o and o.id == n and (dis or not isDisabled(o)) then
			return k
		end
	end
	return nil
end

function lops.look(self, x)
	local keys, n = look_keys(self)
	return key_of(self, keys, n, x)
end

function lops.name(self, s, dis)
	local keys, n = name_keys(self)
	return key_by_name(self, keys, n, s, dis)
end

function lops.byid(self, n, dis)
	local keys, count = id_keys(self)
	return key_by_id(self, keys, count, n, dis)
end

function lops.srch(self, x, dis)
	local k
	-- One walk of the keys serves the three searches, unless the list has
	-- searches of its own.
	if self.look == lops.look and self.name == lops.name and self.byid == lops.byid then
		local keys, n = srch_keys(self)
		k = key_of(self, keys, n, x)
		if k == nil and type(x) ~= "table" and x ~= nil then
			k = key_by_name(self, keys, n, x, dis)
			if k == nil and tonumber(x) then
				k = key_by_id(self, keys, n, tonumber(x), dis)
			end
		end
	else
		k = self:look(x)
		if k == nil and type(x) ~= "table" and x ~= nil then
			k = self:name(x, dis)
			if k == nil and tonumber(x) then
				k = self:byid(tonumber(x), dis)
			end
		end
	end
	if k == nil then
		return nil
	end
	local o = member_of(self[k])
	if o == nil or (isDisabled(o) and not dis) then
		return nil
	end
	return o, k
end

local function list_length(self)
	local n = 0
	while self[n + 1] ~= nil do
		n = n + 1
	end
	return n
end
vorn.list_length = list_length

-- The operations add and set, storing what `resolve` makes of the member:
-- the plain list stores key names where the objects have them.
function vorn.list_adders(resolve)
	local function add(self, m, pos)
		m = resolve(m, "Add wrong object to list: ")
		if self:look(m) then
			return nil
		end
		self.__modified__ = true
		local n = list_length(self)
		pos = tonumber(pos)
		if not pos then
			self[n + 1] = m
		elseif pos <= n then
			for i = n, pos, -1 do
				self[i + 1] = self[i]
			end
			self[pos] = m
		else
			self[pos] = m
		end
		return true
	end
	local function set(self, m, pos)
		pos = tonumber(pos)
		if not pos then
			return nil
		end
		m = resolve(m, "Set wrong object in list: ")
		self.__modified__ = true
		self[pos] = m
		return true
	end
	return add, set
end

lops.add, lops.set = vorn.list_adders(function(m)
	return deref(m)
end)

function lops.cat(self, other, pos)
	pos = tonumber(pos)
	for _, v in opairs(other) do
		if pos then
			self:add(v, pos)
			pos = pos + 1
		else
			self:add(v)
		end
	end
end

function lops.zap(self)
	for _, k in ipairs(number_keys(self)) do
		self[k] = nil
	end
	self.__modified__ = true
	return self
end

local function take_out(self, k)
	local n = list_length(self)
	if k >= 1 and k <= n and k == math.floor(k) then
		for i = k, n - 1 do
			self[i] = self[i + 1]
		end
		self[n] = nil
	else
		self[k] = nil
	end
	self.__modified__ = true
end

function lops.del(self, x)
	local o, k = self:srch(x)
	if o == nil then
		return nil
	end
	take_out(self, k)
	return o
end

function lops.purge(self, x)
	local o, k = self:srch(x, true)
	if o == nil then
		return nil
	end
	take_out(self, k)
	return o
end

function lops.replace(self, old, new)
	local o, k = self:srch(old)
	if o ~= nil then
		self:set(new, k)
		return k
	end
	self:add(new)
	return nil
end

local list_names = vorn.names_of(plain_name, comma, false)

function lops.str(self)
	return list_names(self)
end

function lops.enable(self, x)
	local o = self:srch(x, true)
	if o then
		return o:enable()
	end
end

function lops.disable(self, x)
	local o = self:srch(x, true)
	if o then
		return o:disable()
	end
end

function lops.enable_all(self)
	for _, v in opairs(self) do
		local o = member_of(v)
		if isObject(o) then
			o:enable()
		end
	end
end

function lops.disable_all(self)
	for _, v in opairs(self) do
		local o = member_of(v)
		if isObject(o) then
			o:disable()
		end
	end
end

-- Verifies the members when the game is initialised; the plain list keeps names.
function lops.check(self, name)
	for _, v, k in opairs(self) do
		local o = ref(v)
		if o == nil then
			error("No object: " .. tostring(name) .. "[" .. tostring(k) .. "]" .. " (" .. type(v) .. ")", 0)
		end
		if type(o) == "table" and type(o.key_name) == "string" then
			self[k] = o.key_name
		elseif type(v) == "table" then
			self[k] = deref(v)
		end
	end
	return true
end

function lops.save(self, ...)
	if vorn.list_save then
		return vorn.list_save(self, ...)
	end
end

function vorn.list(v)
	v = v or {}
	for name, f in pairs(vorn.list_ops) do
		v[name] = f
	end
	v.list_type = true
	return v
end
function list(v)
	return vorn.list(v)
end

-- objects

vorn.obj_prepare = {}

function vorn.obj(v)
	if type(v) ~= "table" then
		err("No object name in constructor.")
	end
	for _, f in ipairs(vorn.obj_prepare) do
		f(v)
	end
	if v.nam == nil then
		if v.location_type then
			if v.dialog_type then
				err("No dialog name in constructor.")
			end
			err("No room name in constructor.")
		end
		err("No object name in constructor.")
	end
	v.object_type = true
	for name, f in pairs(vorn.obj_ops) do
		if v[name] == nil then
			v[name] = f
		end
	end
	if v.obj == nil then
		v.obj = {}
	end
	vorn.list(v.obj)
	return v
end
function obj(v)
	return vorn.obj(v)
end

-- enabling by reference

function disable(v)
	local o = ref(v)
	if isObject(o) then
		return o:disable()
	end
end

function enable(v)
	local o = ref(v)
	if isObject(o) then
		return o:enable()
	end
end

function disable_all(v)
	local o = ref(v)
	if isObject(o) or isList(o) then
		o:disable_all()
		return o
	end
end

function enable_all(v)
	local o = ref(v)
	if isObject(o) or isList(o) then
		o:enable_all()
		return o
	end
end

function disabled(v)
	return isDisabled(ref(v))
end

-- the allocator of objects made during play

local function allocator_ops(a)
	function a.new(self, n, key)
		if type(n) ~= "string" then
			err("Error in new.")
		end
		local o = ref(n)
		if type(o) ~= "table" then
			err("Error in new.")
		end
		o.save = vorn.allocator_save or o.save
		o.constructor = n
		local name
		if key ~= nil then
			self.objects[key] = o
			name = "allocator[\"objects\"][" .. vorn.literal(key) .. "]"
		else
			local pos = #self.objects + 1
			self.objects[pos] = o
			name = "allocator[\"objects\"][" .. pos .. "]"
		end
		o.key_name = name
		if vorn.api_atleast(1, 3, 0) and vorn.check_object then
			vorn.check_object(name, o)
		end
		return o
	end
	function a.get(self, n, c)
		if vorn.api_atleast(1, 3, 0) then
			local o = ref(n)
			if type(o) == "table" then
				return o
			end
		end
		local o = ref(c)
		if o == nil then
			err("Null object in allocator: " .. tostring(c))
		end
		o.key_name = n
		o.save = vorn.allocator_save or o.save
		o.constructor = c
		return o
	end
	function a.delete(self, w)
		local o = ref(w)
		if type(o) == "table" and type(o.key_name) == "string" then
			local f = vorn.eval(o.key_name .. "= nil;")
			if f then
				f()
			end
		end
	end
	return a
end

-- A value as a literal of the language: a text in quotes, numbers and
-- booleans as Lua writes them (the save part may replace this).
function vorn.literal(v)
	if vorn.tostring then
		local s = vorn.tostring(v)
		if s ~= nil then
			return s
		end
	end
	if type(v) == "string" then
		return string.format("%q", v)
	end
	return tostring(v)
end

vorn.objects.allocator = function()
	return allocator_ops(vorn.obj { nam = "allocator", objects = {}, system_type = true })
end

function new(n)
	if type(n) ~= "string" then
		err("Non string constructor in new.")
	end
	return allocator:new(n)
end

function delete(v)
	return allocator:delete(v)
end

-- virtual objects and rooms (the object module has its own vobj and vway)

local function holder_call(self, name, ...)
	local _, holder = here():srch(self)
	if holder == nil then
		return nil
	end
	local x = self.key
	if vorn.object_module then
		x = self.nam
	end
	return vorn.call(holder, name, x, ...)
end
vorn.vobj_holder_call = holder_call

local vops = {}
vorn.vobj_ops = vops

function vops.act(self, ...)
	if self.where then
		return vorn.walk(self.where)
	end
	return holder_call(self, "act", ...)
end

function vops.used(self, ...)
	return holder_call(self, "used", ...)
end

function vops.use(self, ...)
	return holder_call(self, "use", ...)
end

function vops.save(self, ...)
	if vorn.vobj_save then
		return vorn.vobj_save(self, ...)
	end
end

local function plain_vobj(key, name, dsc, w)
	if tonumber(key) == nil then
		err("vobj key must be number!")
	end
	return vorn.obj {
		key = key, nam = name, dsc = dsc, where = deref(w), obj = {},
		act = vops.act, used = vops.used, save = vops.save,
	}
end

function vobj(...)
	if vorn.vobj_new then
		return vorn.vobj_new(...)
	end
	return plain_vobj(...)
end

function vway(...)
	if vorn.vway_new then
		return vorn.vway_new(...)
	end
	local name, dsc, w = ...
	return plain_vobj(-1, name, dsc, w)
end

function vroom(name, w)
	if w == nil then
		err("Wrong parameter to vroom.")
	end
	return vorn.room {
		vroom_type = true, nam = name, where = deref(w),
		enter = function(self)
			return vorn.walk(self.where)
		end,
	}
end

for _, name in ipairs { "nameof", "dispof", "xref", "obj", "list", "opairs", "ref_key" } do
	vorn[name] = vorn.both_fixed(vorn[name])
end
-- ref and deref take at most two values: no list of arguments to pass on.
vorn.ref = function(a, b, c)
	if a == vorn then
		return ref(b, c)
	end
	return ref(a, b)
end
vorn.deref = function(a, b)
	if a == vorn then
		return deref(b)
	end
	return deref(a)
end
_G.ref = vorn.ref
_G.deref = vorn.deref
_G.xref = vorn.xref
