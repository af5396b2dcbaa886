-- vorn2 dialogs, the core's form: a dialog is a room whose `obj` list holds
-- phrases; it lists the enabled ones, numbered; choosing one says its answer,
-- runs its action and disables it; a dialog with nothing left to say sends
-- the player back to the nearest room that is not an exhausted dialog.
-- The "dlg" module (vorn/vorn2/dlg.lua) replaces the constructors with its
-- levelled dialogs; the global forms of the operations serve both.
--
-- What the other parts use:
--   vorn.dialog_kit    helpers the "dlg" module shares:
--     .members(d)      the dialog's list as (position, object) in list order
--     .phrase_look(ph) the line a phrase shows, nil when it shows none
--     .run_action(ph, action, message)  a phrase's action: its text (or what
--                      it printed), compiling a text action first
--     .running()       the phrase whose action runs, if any
--     .leave(exhausted, sep)  walks out of exhausted dialogs; the text of the
--                      walk, or nil when the player stays
--     .join(sep, ...)  the texts among the values, joined; nil when none
--     .literal(v)      a value as the saved games write it ("nil" for none)
--     .is_dialog(v), .is_phrase(v), .disabled(v)  the kind tests, taken before
--                      a game could replace the global ones
--     .global_form(name, otherwise)  makes the global `name` that runs the
--                      current room's operation `name` when that room is a
--                      dialog, answering `otherwise` when it is not
--   vorn.dialog_ops, vorn.phrase_ops   the core's operations, set on each made
--                      dialog (when absent) and phrase (always)
--   vorn.phr, phrase, phr, _phr, dlg    the constructors

local vorn = vorn
local type, tostring, select, pairs = type, tostring, select, pairs
local concat = table.concat

local function call(...)
	return vorn.call(...)
end

local function is_dialog(v)
	return type(v) == "table" and v.dialog_type ~= nil and v.dialog_type ~= false
end

local function is_phrase(v)
	return type(v) == "table" and v.phrase_type ~= nil and v.phrase_type ~= false
end

local function disabled(v)
	return type(v) == "table" and (v._disabled == true or v._disabled == -1)
end

local function removed(v)
	return type(v) == "table" and v._disabled == -1
end

local kit = {}
vorn.dialog_kit = kit
kit.is_dialog, kit.is_phrase, kit.disabled = is_dialog, is_phrase, disabled

function kit.join(sep, ...)
	local out
	for i = 1, select("#", ...) do
		local s = select(i, ...)
		if type(s) == "string" then
			out = out and (out .. sep .. s) or s
		end
	end
	return out
end
local join = kit.join

function kit.literal(v)
	local s = vorn.tostring and vorn.tostring(v)
	if s == nil then
		return "nil"
	end
	return s
end

-- The dialog's list in list order: the position and the object there.
function kit.members(d)
	local l = type(d) == "table" and d.obj or nil
	if type(l) ~= "table" then
		return function() end
	end
	local keys = vorn.number_keys(l)
	local i = 0
	return function()
		while true do
			i = i + 1
			local k = keys[i]
			if k == nil then
				return nil
			end
			local o = vorn.member_of(l[k])
			if o then
				return k, o
			end
		end
	end
end
local members = kit.members

-- A phrase's line: its description when it is enabled and a text; with
-- hinting the whole line is a link to the phrase.
function kit.phrase_look(self)
	if disabled(self) then
		return nil
	end
	local d = call(self, "dsc")
	if type(d) ~= "string" then
		return nil
	end
	if rawget(_G, "game") and game.hinting and type(self.xref) == "function" then
		return self:xref("{" .. d .. "}")
	end
	return d
end

-- The phrase whose action runs, for the operations that default to it.
local running_phrase
function kit.running()
	if running_phrase then
		return running_phrase
	end
	local s = rawget(_G, "self")
	if is_phrase(s) then
		return s
	end
end

-- Where each phrase was declared ("main.lua:12"), for the errors of its
-- action text, which are found only when it is chosen.
local declared = setmetatable({}, { __mode = "k" })

local function game_line()
	local ok, e = pcall(error, "", vorn.errpos() + 1)
	if not ok and type(e) == "string" then
		e = e:gsub(":%s*$", "")
		if e ~= "" then
			return e
		end
	end
end

-- Runs a phrase's action: a text is compiled and run, a function is called
-- with the phrase. Answers its result, or when it gives none the text
-- printed so far in the phrase's context.
function kit.run_action(self, action, message)
	if action == nil then
		return nil
	end
	local f = action
	if type(action) == "string" then
		f = vorn.eval(action)
		if not f then
			-- no game line is running now: the phrase's declaration is named
			local at = declared[self]
			if at then
				error(at .. ": " .. message, 0)
			end
			vorn.err(message)
		end
	end
	local outer = running_phrase
	running_phrase = self
	local r = f(self)
	running_phrase = outer
	if r == nil then
		local ctx = vorn.cctx()
		r = ctx and ctx.txt
	end
	return r
end

-- Walks out of a dialog that has nothing left: from the current room, as
-- long as the room is an exhausted dialog entered from another room, the
-- search goes on to that room (each room once, so dialogs that were entered
-- from each other end the search). When it ended elsewhere the player goes
-- back there; the answer is the text of going back.
function kit.leave(exhausted)
	local start = vorn.here()
	local r = start
	local seen = {}
	while is_dialog(r) and not seen[r] and exhausted(r) do
		seen[r] = true
		local from = vorn.ref(r.__from__)
		if type(from) ~= "table" or from == r then
			break
		end
		r = from
	end
	if r == start then
		return nil, false
	end
	local txt
	if vorn.api_atleast(1, 2, 0) then
		txt = vorn.back(r)
	else
		-- the core's back goes one room back; a walk backwards reaches any
		txt = vorn.me():walk(r, true)
	end
	return txt, true
end

local function exhausted(d)
	if type(d.empty) == "function" then
		return d:empty()
	end
	return false
end

------------------------------------------------------------------------
-- phrases

local phrase_ops = {}
vorn.phrase_ops = phrase_ops

phrase_ops.look = kit.phrase_look

-- Choosing a phrase: it is said once; its answer and its action's text
-- are the result, with the walk out of an exhausted dialog after them.
function phrase_ops.act(self)
	if disabled(self) then
		return nil, false
	end
	self._disabled = true
	local ans = call(self, "ans")
	local act = kit.run_action(self, self.do_act, "Error while eval phrase action.")
	local done = ans == true or act == true
	local back, left = kit.leave(exhausted)
	if left then
		act = join(" ", act, back) or act
	end
	local r = join("^^", ans, act)
	if r ~= nil then
		return r
	end
	if done then
		return true
	end
	return nil
end

-- Written in full as a call of its constructor; its own state follows.
function phrase_ops.save(self, name, h, need)
	if need then
		local lit = kit.literal
		local made = disabled(self) and " = _phr(" or " = phr("
		h:write(name, made, lit(self.dsc), ",", lit(self.ans), ",", lit(self.do_act), ");\n")
	end
	vorn.savemembers(h, self, name, false)
end

-- The phrase constructor: the phrase operations always replace the game's.
function vorn.phrase_make(t, ops)
	if type(t) ~= "table" then
		vorn.err("No object name in constructor.")
	end
	ops = ops or phrase_ops
	declared[t] = game_line()
	t.look = ops.look
	t.nam = ""
	t.phrase_type = true
	t.act = ops.act
	t.save = ops.save
	return vorn.obj(t)
end

function phrase(t)
	return vorn.phrase_make(t)
end

function phr(dsc, ans, act)
	return phrase { dsc = dsc, ans = ans, do_act = act }
end

function _phr(dsc, ans, act)
	local p = phr(dsc, ans, act)
	p._disabled = true
	return p
end
vorn.phr = function(...)
	return phr(...)
end

------------------------------------------------------------------------
-- dialogs

local ops = {}
vorn.dialog_ops = ops

-- A phrase argument: the phrase, its position in the dialog's list, or a
-- reference to it.
local function find(self, w)
	if is_phrase(w) then
		return w
	end
	if type(w) == "number" then
		local o = vorn.member_of(self.obj[w])
		if is_phrase(o) then
			return o
		end
		return nil
	end
	local o = vorn.ref(w)
	if is_phrase(o) then
		return o
	end
end

-- The phrases the arguments name, and how many places the list has (none:
-- the phrase whose action runs). A name that finds nothing leaves its place
-- empty.
local function targets(self, ...)
	local n = select("#", ...)
	if n == 0 then
		return { kit.running() }, 1
	end
	local out = {}
	for i = 1, n do
		out[i] = find(self, (select(i, ...)))
	end
	return out, n
end

local function shown(o)
	return is_phrase(o) and not disabled(o)
end
kit.shown = shown

-- The operations that switch phrases, given how the arguments name phrases.
function kit.switches(names)
	local function each(f)
		return function(self, ...)
			local list, n = names(self, ...)
			for i = 1, n do
				local o = list[i]
				if is_phrase(o) then
					f(o)
				end
			end
		end
	end
	local s = {}
	s.pon = each(function(o)
		if not removed(o) then
			o._disabled = false
		end
	end)
	s.poff = each(function(o)
		if not removed(o) then
			o._disabled = true
		end
	end)
	s.prem = each(function(o)
		o._disabled = -1
	end)
	-- true when every place names a phrase that is shown
	function s.pseen(self, ...)
		local list, n = names(self, ...)
		for i = 1, n do
			if not shown(list[i]) then
				return false
			end
		end
		return true
	end
	-- true when no place names a phrase that is shown
	function s.punseen(self, ...)
		local list, n = names(self, ...)
		for i = 1, n do
			if shown(list[i]) then
				return false
			end
		end
		return true
	end
	return s
end

local switches = kit.switches(targets)
for _, name in ipairs { "pon", "poff", "prem", "pseen", "punseen" } do
	ops[name] = switches[name]
end

-- Numbers the enabled phrases "1", "2" ... (the others get ""); false when
-- none is enabled.
function ops.rescan(self)
	local n = 0
	for _, o in members(self) do
		if is_phrase(o) then
			if disabled(o) then
				o.nam = ""
			else
				n = n + 1
				o.nam = tostring(n)
			end
		end
	end
	return n > 0
end

function ops.empty(self)
	return not self:rescan()
end

-- The list: one line per enabled phrase, with its number; the numbers are
-- the phrases' names, so the player's number finds the phrase shown.
function ops.look(self)
	local lines = {}
	local n = 0
	for _, o in members(self) do
		if is_phrase(o) then
			if disabled(o) then
				o.nam = ""
			else
				n = n + 1
				o.nam = tostring(n)
				local s = o:look()
				local line = type(s) == "string" and txtnm(n, s) or nil
				if line ~= nil then
					lines[#lines + 1] = line
				end
			end
		end
	end
	if #lines == 0 then
		return nil
	end
	return concat(lines, "^")
end

function ops.scene(self)
	local t = call(self, "nam")
	if t ~= nil then
		t = iface:title(tostring(t))
	end
	return join("^^", t, (call(self, "dsc")))
end

-- An empty dialog cannot be entered.
function ops.enter(self)
	if self:empty() then
		return nil, false
	end
end

function ops.ini(self)
	if self:empty() then
		return nil, false
	end
end

function vorn.dialog_make(t, dops)
	if type(t) ~= "table" then
		vorn.err("No dialog name in constructor.")
	end
	t.dialog_type = true
	for name, f in pairs(dops or ops) do
		if t[name] == nil then
			t[name] = f
		end
	end
	return vorn.room(t)
end

function dlg(t)
	return vorn.dialog_make(t)
end

------------------------------------------------------------------------
-- the global forms: the current room's operation, when it is a dialog

local function current()
	local r = vorn.here()
	if is_dialog(r) then
		return r
	end
end

local function global_form(name, otherwise)
	_G[name] = function(...)
		local d = current()
		if d and type(d[name]) == "function" then
			return d[name](d, ...)
		end
		return otherwise
	end
end
kit.global_form = global_form

for _, name in ipairs { "pon", "poff", "prem", "pseen", "punseen", "pstart", "pret" } do
	global_form(name)
end
global_form("pjump", false)
global_form("psub", false)
