-- The "dlg" module (loaded by the version directive at interface level 1.6.3
-- and above): dialogs whose phrases are grouped into levels. A level starts
-- at a position of the dialog's list and runs up to the next delimiter (a
-- phrase with no line, answer or code); the dialog keeps a stack of level
-- starts in `__phr_stack`, and the game moves between levels with `pjump`,
-- `pstart`, `psub` and `pret`. Phrases may stay after use (`always`), carry a
-- `tag` by which the game names them, begin a level with a header (a line
-- without answer or code) or with an `empty` handler for when the level runs
-- out; a dialog may declare all its phrases at once in its `phr` table.
--
-- Replaces the globals phrase, phr, _phr, dlg (and vorn.phr); adds the global
-- forms pjump, pstart, psub, pret beside the core's pon, poff, prem, pseen,
-- punseen. Module dialogs answer every core operation too.

local vorn = vorn
local type, tostring, select, pairs = type, tostring, select, pairs
local concat = table.concat
local kit = vorn.dialog_kit
local join, members = kit.join, kit.members
local is_dialog, is_phrase, disabled = kit.is_dialog, kit.is_phrase, kit.disabled

local function call(...)
	return vorn.call(...)
end

-- The kinds of phrase: only a valid one is listed and chosen; a delimiter
-- ends a level; a header is printed when a jump lands on it.
local function valid(o)
	return is_phrase(o) and o.dsc ~= nil and (o.ans ~= nil or o.code ~= nil)
end

local function delimiter(o)
	return is_phrase(o) and o.dsc == nil and o.ans == nil and o.code == nil and not disabled(o)
end

local function header(o)
	return is_phrase(o) and o.dsc ~= nil and o.ans == nil and o.code == nil
end

-- The start of the current level.
local function top(d)
	local s = d.__phr_stack
	if type(s) ~= "table" or #s == 0 then
		return 1
	end
	return s[#s]
end

-- The phrases the level that starts at `start` shows, in order, and their
-- positions.
local function level(d, start)
	local out, at = {}, {}
	for k, o in members(d) do
		if k >= start then
			if k > start and delimiter(o) then
				break
			end
			if valid(o) and not disabled(o) then
				out[#out + 1] = o
				at[#at + 1] = k
			end
		end
	end
	return out, at
end

-- A phrase by itself, its position, or its tag; with its position.
local function find(d, w)
	if w == nil then
		return nil
	end
	if is_phrase(w) then
		for k, o in members(d) do
			if o == w then
				return o, k
			end
		end
		return w
	end
	if type(w) == "number" then
		local o = vorn.member_of(d.obj[w])
		if o then
			return o, w
		end
		return nil
	end
	for k, o in members(d) do
		if is_phrase(o) and o.tag == w then
			return o, k
		end
	end
end

-- Where a level named by a position, phrase or tag starts (the current one
-- when none is named); nil for a name that finds nothing.
local function start_of(d, w)
	if w == nil then
		return top(d)
	end
	if type(w) == "number" then
		return w
	end
	local _, k = find(d, w)
	return k
end

local ops = {}
vorn.dlg_ops = ops

-- The phrases the arguments name: a tag names every phrase that has it, in
-- list order (none: the phrase whose action runs).
local function targets(d, ...)
	local n = select("#", ...)
	if n == 0 then
		return { kit.running() }, 1
	end
	local out, places = {}, 0
	for i = 1, n do
		local w = select(i, ...)
		if is_phrase(w) or type(w) == "number" then
			places = places + 1
			out[places] = (find(d, w))
		elseif w ~= nil then
			local any = false
			for _, o in members(d) do
				if is_phrase(o) and o.tag == w then
					places = places + 1
					out[places] = o
					any = true
				end
			end
			if not any then
				places = places + 1
			end
		else
			places = places + 1
		end
	end
	return out, places
end

local switches = kit.switches(targets)
ops.pon, ops.poff, ops.prem = switches.pon, switches.poff, switches.prem

-- A tag is seen when at least one phrase with it is shown.
function ops.pseen(self, ...)
	local n = select("#", ...)
	if n == 0 then
		return switches.pseen(self)
	end
	for i = 1, n do
		local w = select(i, ...)
		if is_phrase(w) or type(w) == "number" or w == nil then
			if not switches.pseen(self, w) then
				return false
			end
		elseif switches.punseen(self, w) then
			return false
		end
	end
	return true
end

function ops.punseen(self, ...)
	local n = select("#", ...)
	if n == 0 then
		return switches.punseen(self)
	end
	for i = 1, n do
		if not switches.punseen(self, (select(i, ...))) then
			return false
		end
	end
	return true
end

-- Counts what a level shows (numbering it when `naming`); false for none.
function ops.rescan(self, naming, start)
	local s = start_of(self, start)
	if s == nil then
		return false
	end
	local list = level(self, s)
	if naming then
		for i, o in ipairs(list) do
			o.nam = tostring(i)
		end
	end
	if #list == 0 then
		return false
	end
	return #list
end

function ops.empty(self, start)
	return not self:rescan(false, start)
end

function ops.visible(self, start)
	return self:rescan(false, start) or 0
end

function ops.phrase(self, w)
	return find(self, w)
end

-- The list of the current level; the numbers are the phrases' names, so the
-- player's number finds the phrase shown.
function ops.look(self)
	for _, o in members(self) do
		if is_phrase(o) then
			o.nam = ""
		end
	end
	local prefix = vorn.phrase_prefix
	local lines = {}
	for i, o in ipairs((level(self, top(self)))) do
		o.nam = tostring(i)
		local s = o:look()
		local line
		if type(s) == "string" then
			if type(prefix) == "string" then
				line = prefix .. s
			else
				line = txtnm(i, s)
			end
		end
		if line ~= nil then
			lines[#lines + 1] = line
		end
	end
	if #lines == 0 then
		return nil
	end
	return concat(lines, "^")
end

ops.scene = vorn.dialog_ops.scene

function ops.ini(self)
	self:rescan(true)
end

function ops.enter(self)
	if self:empty() then
		return nil, false
	end
end

-- Moving between levels.

local function acted()
	local ctx = vorn.cctx()
	if ctx then
		ctx.action = true
	end
end

-- A jump that lands on a header prints it.
local function land(o)
	if header(o) and not disabled(o) then
		local d = call(o, "dsc")
		if type(d) == "string" and vorn.cctx() then
			vorn.p(d)
		end
	end
end

local function stack(d)
	if type(d.__phr_stack) ~= "table" then
		d.__phr_stack = {}
	end
	return d.__phr_stack
end

local function move(how)
	return function(self, w)
		local o, k = find(self, w)
		if o == nil or k == nil then
			return
		end
		how(stack(self), k)
		land(o)
		acted()
		return true
	end
end

ops.pjump = move(function(s, k)
	s[#s > 0 and #s or 1] = k
end)

ops.pstart = function(self, w)
	if w == nil then
		w = 1
	end
	return move(function(s, k)
		for i = #s, 1, -1 do
			s[i] = nil
		end
		s[1] = k
	end)(self, w)
end

ops.psub = move(function(s, k)
	s[#s + 1] = k
end)

-- The level ran out: the phrase that begins it may say so (its `empty`);
-- without one the dialog returns to the level above.
local function empty_level(d)
	local o = find(d, top(d))
	if o == nil or disabled(o) or o.empty == nil then
		return d:pret()
	end
	local r = call(o, "empty")
	if type(r) == "string" and vorn.cctx() then
		vorn.p(r)
	end
	return r
end
vorn.dlg_empty_level = empty_level

function ops.pret(self)
	local s = stack(self)
	if #s <= 1 then
		return
	end
	s[#s] = nil
	acted()
	if not self:empty() then
		return
	end
	return empty_level(self)
end

function ops.current(self, w)
	local was = top(self)
	if w ~= nil then
		local _, k = find(self, w)
		if k ~= nil then
			local s = stack(self)
			for i = #s, 1, -1 do
				s[i] = nil
			end
			s[1] = k
		end
	end
	return was
end

function ops.curtag(self, w)
	local o = find(self, top(self))
	local tag = type(o) == "table" and o.tag or nil
	if w ~= nil then
		self:current(w)
	end
	return tag
end

------------------------------------------------------------------------
-- phrases

local phrase_ops = {}
vorn.dlg_phrase_ops = phrase_ops

phrase_ops.look = kit.phrase_look

-- Whether the current room is a dialog that holds the phrase but does not
-- show it now: a choice made from an older screen, or a number that names a
-- phrase of another level.
local function stale(self)
	local d = vorn.here()
	if not is_dialog(d) or type(d.obj) ~= "table" then
		return false
	end
	local held = false
	for _, o in members(d) do
		if o == self then
			held = true
			break
		end
	end
	if not held then
		return false
	end
	for _, o in ipairs((level(d, top(d)))) do
		if o == self then
			return false
		end
	end
	return true
end

-- Choosing a phrase: it is used up unless `always`; the answer, what the
-- level's running out says, and the action's text are the result, with the
-- walk out of an exhausted dialog after the action's text.
function phrase_ops.act(self)
	if disabled(self) or stale(self) then
		return nil, false
	end
	if not self.always then
		self._disabled = true
	end
	local ans = call(self, "ans")
	local code = self.code
	local act = kit.run_action(self, code, "Error while eval phrase action:" .. tostring(code))
	local done = ans == true or act == true
	local empty_text
	local d = vorn.here()
	if is_dialog(d) and type(d.empty) == "function" and d:empty() then
		empty_text = empty_level(d)
	end
	local back, left = kit.leave(function(r)
		return type(r.empty) == "function" and r:empty()
	end)
	if left then
		act = join("^^", act, back) or act
	end
	local r = join(" ", ans, empty_text, act)
	if r ~= nil then
		return r
	end
	if done then
		return true
	end
	return nil
end

local saved_members = { "dsc", "ans", "code", "tag", "always", "empty" }

function phrase_ops.save(self, name, h, need)
	if need then
		local out = { name, " = phrase {" }
		for _, k in ipairs(saved_members) do
			local v = self[k]
			if v ~= nil then
				out[#out + 1] = k .. " = " .. kit.literal(v) .. ", "
			end
		end
		out[#out + 1] = disabled(self) and "}:disable()\n" or "}\n"
		h:write(concat(out))
	end
	vorn.savemembers(h, self, name, false)
end

function phrase(t)
	return vorn.phrase_make(t, phrase_ops)
end

-- The table form: an optional place (read by the dialog's `phr` table), an
-- optional flag whether the phrase starts enabled, then the line and the
-- answer and the code, each unless given by name.
local function from_table(t)
	local i = 1
	if type(t[i]) == "number" then
		t[i] = nil
		i = i + 1
	end
	local enabled = true
	if type(t[i]) == "boolean" then
		enabled = t[i]
		t[i] = nil
		i = i + 1
	end
	for _, k in ipairs { "dsc", "ans" } do
		if t[k] == nil then
			t[k] = t[i]
			t[i] = nil
			i = i + 1
		end
	end
	if t.code == nil and (type(t[i]) == "function" or type(t[i]) == "string") then
		t.code = t[i]
		t[i] = nil
	end
	local o = phrase(t)
	if not enabled then
		o._disabled = true
	end
	return o
end

function phr(dsc, ans, code, ...)
	if type(dsc) == "table" then
		return from_table(dsc)
	end
	return phrase { dsc = dsc, ans = ans, code = code }
end

function _phr(...)
	local o = phr(...)
	o._disabled = true
	return o
end

vorn.phr = function(...)
	return phr(...)
end

------------------------------------------------------------------------
-- dialogs

-- The dialog's own description when the game gives none: a redraw shows
-- the last answer again; arriving forgets it.
local function default_dsc()
	if vorn.player_moved() then
		vorn.last_act(false)
		return
	end
	if type(vorn.act_text()) ~= "string" then
		local last = vorn.last_act()
		if type(last) == "string" then
			vorn.p(last)
		end
	end
end

-- The `phr` table: each entry a phrase at its place (its leading number, or
-- one after the place before); aliases then stand for the phrase they name.
local function declare_phrases(t)
	local list = type(t.obj) == "table" and t.obj or {}
	local counter = 0
	local aliases = {}
	for _, e in vorn.opairs(t.phr) do
		if type(e) ~= "table" then
			vorn.err("Error in phr structure (wrong item).")
		end
		local at
		if type(e[1]) == "number" then
			at = e[1]
		else
			at = counter + 1
		end
		counter = at
		local alias = e.alias
		local o = from_table(e)
		if list[at] ~= nil then
			vorn.err("Error in phr structure (numbering).")
		end
		list[at] = o
		if alias ~= nil then
			aliases[#aliases + 1] = { at, alias }
		end
	end
	t.obj = list
	for _, a in ipairs(aliases) do
		local o = find(t, a[2])
		if o == nil then
			vorn.err("Wrong alias in dlg.")
		end
		list[a[1]] = o
	end
	t.phr = nil
end

function dlg(t)
	if type(t) ~= "table" then
		vorn.err("No dialog name in constructor.")
	end
	t.__phr_stack = { 1 }
	if t.dsc == nil then
		t.dsc = default_dsc
	end
	if t.phr ~= nil then
		declare_phrases(t)
	end
	return vorn.dialog_make(t, ops)
end

------------------------------------------------------------------------
-- the global forms of the moves made anew (the others are the core's)

local global_form = kit.global_form
global_form("pstart")
global_form("pret")
global_form("pjump", false)
global_form("psub", false)

return true
