-- Text fields in the rooms of a vorn2 game. inp(name, prompt, text) makes
-- a field that shows its prompt and its text; acting on it starts editing:
-- from then on the player's key presses become characters of the field's
-- live text (kept in `_txt` of `input`), each answering the command "wait",
-- so the screen shows the new text at once. Backspace deletes a character,
-- Shift gives capitals and the shifted signs of a US keyboard, Alt switches
-- to the Russian layout (when `inp_xlat` of `input` is on), and Return ends
-- editing: the command "kbd_enter" then calls `inp_enter` of the current
-- room, else of the game.
--
-- A field: nam, info (the prompt), _txt (the stored text), _edit; dsc,
-- text(new), match(pattern), state(flag), act, save; an optional
-- filter(self, char) answers the character to type, or nothing to refuse it.
-- `input`: _txt, cursor ("_"), inp_xlat, kbd_alt_xlat, kbd_shift, kbd_alt.
-- Host query: narvel.get_text_input(), the live text while a field of the
-- current room is being edited (a front-end then sends the typed text as
-- keys), else nothing.
local vorn = vorn
local type, tostring, pairs, rawget = type, tostring, pairs, rawget
local byte, char, sub = string.byte, string.char, string.sub
local common = require "input_common"

local function receiver()
	local r = rawget(_G, "input")
	if type(r) == "table" then
		return r
	end
end

local function live_text()
	local r = receiver()
	if r and type(r._txt) == "string" then
		return r._txt
	end
end

------------------------------------------------------------------------
-- Keyboard layouts: what a key gives, by the name of its key on a US
-- keyboard.

local EN_SHIFT = {
	["1"] = "!", ["2"] = "@", ["3"] = "#", ["4"] = "$", ["5"] = "%", ["6"] = "^", ["7"] = "&",
	["8"] = "*", ["9"] = "(", ["0"] = ")", ["-"] = "_", ["="] = "+", ["["] = "{", ["]"] = "}",
	["\\"] = "|", [";"] = ":", ["'"] = '"', [","] = "<", ["."] = ">", ["/"] = "?",
}

local RU_KEYS = "qйwцeуrкtеyнuгiшoщpз[х]ъaфsыdвfаgпhрjоkлlд;ж'эzяxчcсvмbиnтmь,б.ю`ё"
local RU_CAPS = "qЙwЦeУrКtЕyНuГiШoЩpЗ[Х]ЪaФsЫdВfАgПhРjОkЛlД;Ж'ЭzЯxЧcСvМbИnТmЬ,Б.Ю`Ё"

-- A table from the pairs of a text: one ASCII key, then its character.
local function layout(pairs_text)
	local t = {}
	for key, ch in pairs_text:gmatch("([%z\1-\127])([\192-\255][\128-\191]*)") do
		t[key] = ch
	end
	return t
end

local RU = layout(RU_KEYS)
local RU_SHIFT = layout(RU_CAPS)
for key, ch in pairs {
	["1"] = "!", ["2"] = "@", ["3"] = "#", ["4"] = ";", ["5"] = "%", ["6"] = ":", ["7"] = "?",
	["8"] = "*", ["9"] = "(", ["0"] = ")", ["-"] = "_", ["="] = "+",
} do
	RU_SHIFT[key] = ch
end

------------------------------------------------------------------------
-- UTF-8 characters

local function characters(s)
	local out = {}
	for c in s:gmatch("[%z\1-\127\192-\255][\128-\191]*") do
		out[#out + 1] = c
	end
	return out
end

-- Whether the name is a single character (an ASCII one, or one UTF-8
-- character that a front-end hands over as it was typed).
local function one_character(s)
	return #s == 1 or (#s > 1 and #characters(s) == 1 and byte(s, 1) >= 192)
end

-- The text without its last character: the trailing continuation bytes
-- and the byte that starts the character go together.
local function drop_last(s)
	local i = #s
	while i > 1 and byte(s, i) >= 128 and byte(s, i) < 192 do
		i = i - 1
	end
	return sub(s, 1, i - 1)
end

-- Lower case, Russian capitals included.
local LOWER = {}
do
	local function utf8(cp)
		return char(0xC0 + math.floor(cp / 64), 0x80 + cp % 64)
	end
	for cp = 0x410, 0x42F do
		LOWER[utf8(cp)] = utf8(cp + 0x20)
	end
	LOWER[utf8(0x401)] = utf8(0x451)
end

local function lower(s)
	return (s:lower():gsub("[\208\209][\128-\191]", LOWER))
end

-- Whether the whole text fits the pattern: "*" any run of characters, "?"
-- at most one character, anything else itself.
local function fits(text, pattern)
	local t, p = characters(text), characters(pattern)
	local memo = {}
	local function at(i, j)
		local key = i * (#p + 2) + j
		if memo[key] ~= nil then
			return memo[key]
		end
		local r
		if j > #p then
			r = i > #t
		elseif p[j] == "*" then
			r = at(i, j + 1) or (i <= #t and at(i + 1, j))
		elseif p[j] == "?" then
			r = at(i, j + 1) or (i <= #t and at(i + 1, j + 1))
		else
			r = i <= #t and t[i] == p[j] and at(i + 1, j + 1)
		end
		memo[key] = r and true or false
		return memo[key]
	end
	return at(1, 1)
end

------------------------------------------------------------------------
-- Fields

-- The text as unbreakable pieces, words and blanks apart; braces stay
-- braces rather than links.
local function escaped(s)
	s = s:gsub("[^ \t]+", function(w) return txtnb(w) end):gsub("[ \t]", function(b) return txtnb(b) end)
	return (s:gsub("[{}]", "\\%0"))
end

local function current_text(self)
	if self._edit then
		return live_text() or ""
	end
	return self._txt or ""
end

local function field_dsc(self)
	local r = receiver()
	if self._edit and r then
		return tostring(self.info) .. escaped(current_text(self)) .. tostring(r.cursor or "")
	end
	return tostring(self.info) .. escaped(self._txt or "")
end

local function field_text(self, new)
	if new == nil then
		return current_text(self)
	end
	new = tostring(new)
	local r = receiver()
	if self._edit and r then
		r._txt = new
	else
		self._txt = new
	end
end

local function field_match(self, pattern)
	return fits(lower(current_text(self)), lower(tostring(pattern)))
end

local function field_state(self, on)
	local editing = self._edit and true or false
	if on == nil then
		return editing
	end
	on = on and true or false
	if on == editing then
		return editing
	end
	local r = receiver()
	if on then
		if r then
			r._txt = self._txt or ""
		end
		self._edit = true
	else
		if r and type(r._txt) == "string" then
			self._txt = r._txt
		end
		if r then
			r._txt = false
		end
		self._edit = false
	end
	return on
end

local function field_act(self)
	if live_text() and not self._edit then
		return true
	end
	self:state(not self._edit)
	return true
end

local function field_save(self, n, h, need)
	if need then
		local q = vorn.quote
		h:write(n .. " = inp (" .. q(tostring(self.nam)) .. ", " .. q(tostring(self.info)) .. ", "
			.. q(tostring(self._txt or "")) .. ");\n")
	end
	vorn.savemembers(h, self, n, false)
end

function inp(name, prompt, text)
	if type(name) ~= "string" or type(prompt) ~= "string" then
		vorn.err("Wrong parameter to inp.")
	end
	return vorn.obj {
		nam = name,
		info = prompt,
		_txt = text == nil and "" or tostring(text),
		_edit = false,
		dsc = field_dsc,
		text = field_text,
		match = field_match,
		state = field_state,
		act = field_act,
		save = field_save,
	}
end

-- The field of the current room that is being edited.
local function edited_field()
	local room = vorn.here()
	if type(room) ~= "table" or type(room.obj) ~= "table" then
		return nil
	end
	for _, v in vorn.opairs(room.obj) do
		local o = vorn.member_of(v)
		if type(o) == "table" and o._edit then
			return o
		end
	end
end

------------------------------------------------------------------------
-- Typing

local function utf8_page()
	local page = type(game) == "table" and game.codepage
	return page == "UTF-8" or page == "utf-8"
end

-- The character a key gives, or nothing for a key that types none.
local function translate(r, key)
	if key == "space" then
		return " "
	end
	if not one_character(key) then
		return nil
	end
	local shift = r.kbd_shift
	local t
	if r.kbd_alt_xlat and utf8_page() then
		t = shift and RU_SHIFT or RU
	else
		t = shift and EN_SHIFT or nil
	end
	local c = t and t[key]
	if c then
		return c
	end
	if shift then
		return key:upper()
	end
	return key
end

local function typed(previous, down, key)
	local r = receiver()
	if not r or type(r._txt) ~= "string" or type(key) ~= "string" then
		return previous(down, key)
	end
	if key:find("shift", 1, true) then
		r.kbd_shift = down and true or false
		return previous(down, key)
	end
	if key:find("alt", 1, true) then
		r.kbd_alt = down and true or false
		if down and r.inp_xlat then
			r.kbd_alt_xlat = not r.kbd_alt_xlat
		end
		return previous(down, key)
	end
	if not down then
		return previous(down, key)
	end
	local field = edited_field()
	if not field or r.kbd_alt then
		return previous(down, key)
	end
	if key == "return" then
		field:state(false)
		return "kbd_enter"
	end
	if key == "backspace" then
		if r._txt == "" then
			return previous(down, key)
		end
		r._txt = drop_last(r._txt)
		return "wait"
	end
	local c = translate(r, key)
	if c ~= nil and type(field.filter) == "function" then
		c = field.filter(field, c)
	end
	if type(c) ~= "string" then
		return previous(down, key)
	end
	r._txt = r._txt .. c
	return "wait"
end

vorn.module_init(function()
	local r = receiver()
	if r then
		r.cursor = "_"
		r.inp_xlat = true
	end
end)

common.on_input("key", typed)

common.on_word("kbd_enter", function()
	local holder = common.scene_holder("inp_enter")
	if not holder then
		return
	end
	return vorn.call(holder, "inp_enter")
end)

vorn.get_text_input = vorn.both(function()
	local text = live_text()
	if text and edited_field() then
		return text
	end
end)

return input
