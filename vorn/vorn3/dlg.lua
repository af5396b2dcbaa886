-- Dialogs: rooms whose content is a tree of phrases. The current phrase's children
-- are the choices; choosing one closes it and moves into it, an exhausted branch falls
-- back along a stack of phrases, and an exhausted dialog walks the player back out.
local std = vorn
local type, tostr = type, tostring
local unpack = std.unpack or unpack or table.unpack

std.phrase_prefix = "-- "
std.phrase_show = true

local function is_phrase(v)
	return type(v) == 'table' and std.is_obj(v, 'phr') == true
end

local function is_object(v)
	return type(v) == 'table' and std.is_obj(v) == true
end

local function iface()
	return std.ref '@iface'
end

local function me()
	return std.me()
end

local function prefix(n)
	local pfx = std.phrase_prefix
	if type(pfx) == 'function' then
		pfx = pfx(n)
	end
	return pfx ~= nil and tostr(pfx) or ''
end

local function join(...)
	return std.par(std.scene_delim, ...)
end

-- Positional entries of a phrase declaration: an optional boolean first, child tables
-- (made into phrases at once), the first tag, then the text and the reaction.
local function read_positional(v)
	local last = 0
	for k in pairs(v) do
		if type(k) == 'number' and k > last and k % 1 == 0 then
			last = k
		end
	end
	local d = { obj = {} }
	local first = 1
	if type(v[1]) == 'boolean' then
		d.disabled, d.always = not v[1], v[1] or nil
		first = 2
	end
	local others = {}
	for i = first, last do
		local e = v[i]
		if type(e) == 'table' then
			-- made where it is met, so children are numbered before their parent
			d.obj[#d.obj + 1] = is_object(e) and e or std.phr(e)
		elseif d.tag == nil and std.is_tag(e) then
			d.tag = e
		elseif e ~= nil then
			others[#others + 1] = e
		end
	end
	d.dsc, d.act = others[1], others[2]
	return d
end

local function make_children(list)
	for i = 1, #list do
		local e = list[i]
		if type(e) == 'table' and not is_object(e) then
			rawset(list, i, std.phr(e))
		end
	end
end

std.phr = std.class({
	__phr_type = true,

	new = function(self, v)
		if type(v) ~= 'table' then
			return std.obj.new(self, v) -- which reports it
		end
		local d = read_positional(v)
		local disabled = d.disabled
		d.disabled = nil
		for k, val in pairs(v) do
			if type(k) == 'string' then
				d[k] = val
			end
		end
		d.ph_act, d.act = d.act, nil
		local o = std.obj.new(self, d)
		make_children(o.obj)
		if disabled or o.hidden then
			o:disable()
		end
		return o
	end,

	-- The phrase that stands in this one's place: its alias, found in the current room.
	resolve = function(s)
		local a = s.alias
		if a == nil then
			return s
		end
		local o = std.here():lookup(a)
		if not o then
			std.err("Wrong alias: " .. tostr(a), 2)
			return nil
		end
		return o
	end,

	check = function(s)
		if type(s.cond) == 'function' then
			if s:cond() then
				s:enable()
			else
				s:disable()
			end
		end
		return s
	end,

	visible = function(s)
		return not s:disabled() and not s:closed()
	end,

	empty = function(s)
		for _, c in ipairs(s.obj) do
			c = is_phrase(c) and c:resolve() or c
			if c and not c:disabled() and not c:closed() then
				return false
			end
		end
		return true
	end,

	-- Becoming current: said (unless `always`), and the children's conditions asked anew.
	select = function(s)
		if not s.always then
			s:close()
		end
		for _, c in ipairs(s.obj) do
			if is_phrase(c) then
				local r = c:resolve()
				if is_phrase(r) then
					r:check()
				end
			end
		end
		return s
	end,

	act = function(s, ...)
		local d = std.here()
		local echo, status = std.call(d, 'ph_onact', s)
		if not status or not std.is_obj(d, 'dlg') then
			-- A refused choice, or one outside any dialog, is no action: its
			-- text stands, nothing is counted and nothing moves.
			return echo, false
		end
		local parent = s:where()
		if parent and parent.only then
			for _, c in ipairs(parent.obj) do
				if is_object(c) and not c.always then
					c:close()
				end
			end
		elseif not s.always then
			s:close()
		end
		local current = d.current
		local txt = join(echo or false, (std.call(s, 'ph_act', ...)) or false)
		if me():moved() or d.current ~= current then
			return txt, status
		end
		local into = std.is_tag(s.next) and s.next or s
		if current then
			d:select(current)
		end
		local pushed, ok = d:push(into)
		local walked
		-- a phrase that walked the player away has decided where the player goes
		if not ok and std.here() == d then
			walked = me():walkout(d:from())
		end
		return join(txt or false, pushed or false, walked or false), status
	end,
}, std.obj)

-- The host bridge, which loads after this file, makes `menu` the parent of `phr`.

-- Dialogs whose `push` ran since their `enter` began. A handler that pushes from a
-- fresh dialog leaves the stack empty (nothing was current), so the stack alone
-- cannot tell `enter` not to push a second time.
local pushed = setmetatable({}, { __mode = 'k' })

local function stack(d)
	local st = d.__stack
	if type(st) ~= 'table' then
		st = {}
		d.__stack = st
	end
	return st
end

local function set_stack(d, st)
	d.__stack = st
	d:__dirty(true)
end

local function open_all(list, seen)
	for _, o in ipairs(list) do
		if is_object(o) and not seen[o] then
			seen[o] = true
			if is_phrase(o) then
				o:open()
			end
			open_all(o.obj, seen)
		end
	end
end

-- Does `o` answer to the item `w` (an object, a name, a number or a tag)?
local function matches(o, w)
	if std.is_tag(w) then
		return o.tag == w
	end
	if type(w) == 'table' then
		return o == w
	end
	return std.ref(w) == o
end

std.dlg = std.class({
	__dlg_type = true,

	new = function(self, v)
		if type(v) ~= 'table' then
			return std.room.new(self, v) -- which reports it
		end
		if v.current == nil then
			v.current = false
		end
		v.dlg_enter, v.enter = v.enter, nil
		v.__stack = {}
		if type(v.phr) == 'table' then
			v.obj = v.obj or {}
			table.insert(v.obj, 1, v.phr)
			v.phr = nil
		end
		local o = std.room.new(self, v)
		make_children(o.obj)
		return o
	end,

	with = function(s, ...)
		std.room.with(s, ...)
		make_children(s.obj)
		return s
	end,

	select = function(s, p)
		local ph
		if p == nil then
			ph = s.obj[1]
			if not ph then
				return false
			end
		else
			ph = s:lookup(p)
			if not ph then
				std.err("Wrong dlg:select argumant: " .. tostr(p), 2)
				return nil
			end
		end
		if is_phrase(ph) then
			ph:select()
		end
		s.current = ph
		return ph
	end,

	push = function(s, p)
		local prev = s.current
		local ph = s:select(p)
		if not ph then
			return nil, false
		end
		pushed[s] = true
		if prev then
			local st = stack(s)
			local copy = { unpack(st) }
			copy[#copy + 1] = prev
			set_stack(s, copy)
		end
		local txt
		if ph.dsc ~= nil and ph.ph_act == nil and ph.next == nil then
			txt = std.call(ph, 'dsc')
		end
		if s.current ~= ph or me():moved() then
			return txt
		end
		if ph:empty() then
			local back, found = s:pop()
			txt = join(txt or false, back or false)
			if not found and std.here() == s then
				txt = join(txt or false, (me():walkout(s:from())) or false)
			end
		end
		return txt, true
	end,

	pop = function(s, p)
		local st = { unpack(stack(s)) }
		if #st == 0 then
			return false
		end
		if p ~= nil then
			local ph = is_object(p) and p or s:lookup(p)
			for i = 1, #st do
				if st[i] == ph then
					for j = #st, i + 1, -1 do
						st[j] = nil
					end
					break
				end
			end
		end
		while #st > 0 do
			local ph = table.remove(st)
			set_stack(s, { unpack(st) })
			s:select(ph)
			if not ph:empty() then
				return false, ph
			end
			local txt, status = std.call(ph, 'onempty')
			if status then
				return txt, ph
			end
		end
		return false
	end,

	reset = function(s, p)
		set_stack(s, {})
		return s:push(p)
	end,

	empty = function(s, p)
		if p == nil then
			return not s.current or s.current:empty()
		end
		local ph = s:lookup(p)
		if not ph then
			return true
		end
		return ph:empty()
	end,

	enter = function(s, ...)
		set_stack(s, {})
		s.current = false
		-- a new conversation: "look" must not repeat an answer of the last one
		s.__lastreact = false
		open_all(s.obj, {})
		pushed[s] = nil
		local txt, status = std.call(s, 'dlg_enter', ...)
		if me().room ~= s or #stack(s) > 0 or pushed[s] then
			return txt, status
		end
		local pushed, ok = s:push(s.current or nil)
		if not ok then
			std.err("Wrong dialog: " .. tostr(s), 2)
			return nil
		end
		return join(txt or false, pushed or false), status
	end,

	-- The echo of a choice. It must give a status for the choice to go on.
	ph_onact = function(s, ph)
		if not std.phrase_show then
			return
		end
		local txt, status = std.call(ph, 'dsc')
		if type(txt) == 'string' then
			return prefix() .. txt
		end
		return txt, status
	end,

	-- A choice counts only while the current phrase offers it; other objects of the
	-- dialog are searched as in any room.
	srch = function(s, w)
		local cur = s.current
		if is_object(cur) then
			for i, c in ipairs(cur.obj) do
				local r = is_phrase(c) and c:resolve() or c
				if is_object(r) and r:visible() and matches(r, w) then
					return r, cur.obj, i
				end
			end
		end
		local o, l, i = std.room.srch(s, w)
		if o and not is_phrase(o) then
			return o, l, i
		end
	end,

	scene = function(s)
		local title = iface():title(std.titleof(s))
		local react
		if not me():moved() then
			react = std.ref('game'):lastreact() or s.__lastreact
			if react then
				s.__lastreact = react
				react = iface():em(react)
			end
		end
		return join(title or false, react or false, (std.call(s, 'dsc')) or false)
	end,

	display = function(s)
		local decor = std.call(s, 'decor')
		return join(decor or false, s:ph_display() or false)
	end,

	ph_display = function(s)
		local cur = s.current
		if not is_object(cur) then
			return
		end
		if is_phrase(cur) then
			cur:select()
		end
		local out = {}
		for _, c in ipairs(cur.obj) do
			local r = is_phrase(c) and c:resolve() or c
			if is_object(r) and r:visible() then
				local txt = std.call(r, 'dsc')
				if type(txt) == 'string' then
					out[#out + 1] = r:__xref(prefix(#out + 1) .. txt, true)
				end
			end
		end
		if #out > 0 then
			return table.concat(out, '^')
		end
	end,
}, std.room)
