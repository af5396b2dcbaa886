-- vorn2 commands: the plain-text interface object `iface`, the parsing of a
-- command line, every command word, the assembly and formatting of the
-- screen, the numbering of objects, and the text-mode loop.
--
-- What the other parts use:
--   vorn.getcmd(line)      the word and the list of arguments
--   vorn.commands[word]    function(args) -> text, status: the state-changing
--                          and the information words (replace or add entries)
--   vorn.info_words[word]  true for the words that do not change the state
--   vorn.fmt(...)          the scene formatting
--   vorn.tag_objects(p)    the numbering of objects (the player's `tag`)
--   vorn.obj_tag(o, n)     numbers what o holds from the count n on (the inventory after a menu)
--   vorn.last_disp(s), vorn.last_act(s), vorn.act_text(s), vorn.need_scene(s), vorn.nop()

local vorn = vorn
local type, tostring, tonumber = type, tostring, tonumber
local find, sub = string.find, string.sub
local call = vorn.call
local opairs = vorn.opairs
local ordered_keys, member_of, found_at = vorn.ordered_keys, vorn.member_of, vorn.found_at
local tag_keys, way_keys = vorn.key_walker(), vorn.key_walker()

-- the plain interface

iface = {}

local function same(_, s)
	return s
end

for _, name in ipairs { "nb", "em", "st", "bold", "under", "right", "left", "center", "just",
	"top", "bottom", "middle", "objs", "ways", "inv" } do
	iface[name] = same
end

function iface.title(_, s)
	return "[" .. tostring(s) .. "]"
end

function iface.enum(_, n, s)
	return tostring(n) .. " - " .. tostring(s)
end

function iface.anchor()
	return ""
end

function iface.img()
	return ""
end

function iface.tab()
	return ""
end

function iface.text(_, s)
	if s ~= nil then
		io.write(tostring(s))
	end
end

-- An object's number after its text: the name when it reads as a number.
function iface.xref(_, str, o)
	if type(str) ~= "string" then
		return nil
	end
	local r = vorn.here()
	local p = vorn.me()
	if not isObject(o) then
		return str
	end
	local found = (r and (r:srch(o) or r.way:srch(o))) or (p and p:srch(o))
	if not found or not o.id then
		return str
	end
	local n = o.nam
	if tonumber(n) == nil then
		n = o.id
	end
	return str .. "(" .. tostring(n) .. ")"
end

-- parsing

function vorn.getcmd(line)
	line = tostring(line or "")
	local first, last = find(line, "[%w_]+")
	if not first then
		vorn.cmd, vorn.args = line, {}
		return line, {}
	end
	local word, rest = sub(line, first, last), sub(line, last + 1)
	local args = {}
	if word == "load" or word == "save" then
		local a = vorn.strip(rest)
		if a ~= "" then
			args[1] = a
		end
	elseif rest == "" then
		-- no arguments
	elseif not find(rest, ",", 1, true) then
		args[1] = vorn.strip(rest)
	else
		for piece in rest:gmatch("[^,]+") do
			args[#args + 1] = vorn.strip(piece)
		end
	end
	vorn.cmd, vorn.args = word, args
	return word, args
end

-- remembered texts

function vorn.last_disp(s)
	if s ~= nil then
		if s == false then
			game._lastdisp = nil
		else
			game._lastdisp = s
		end
	end
	return game._lastdisp
end

function vorn.last_act(s)
	if s ~= nil and s ~= true then
		game.__last_act = s
	end
	return game.__last_act
end

function vorn.act_text(s)
	if s ~= nil then
		if s == false then
			ACTION_TEXT = nil
		else
			ACTION_TEXT = s
		end
	end
	return ACTION_TEXT
end

function vorn.need_scene(s)
	if s == nil then
		s = true
	end
	NEED_SCENE = s
end

-- A handler returns this to show the current screen again: the command then
-- answers that screen as it stands, rather than showing it as the text of
-- an action inside a new screen.
function vorn.nop()
	vorn.act_text(true)
	local screen = vorn.last_disp() or ""
	vorn.nop_screen = screen
	return screen
end

-- numbering

local function tag_list(l, n)
	local keys, count = tag_keys(l)
	for i = 1, count do
		local k = keys and keys[i] or i
		local o = member_of(l[k])
		if o and not isDisabled(o) and o.id ~= false then
			n = n + 1
			o.id = n
			found_at[o] = k
			if o.obj then
				n = tag_list(o.obj, n)
			end
		end
	end
	return n
end

-- Numbers what the object holds, from the count n on; answers the count reached.
function vorn.obj_tag(o, n)
	return tag_list(o.obj, tonumber(n) or 0)
end

-- The names of the current player's inventory, as the "inv" command shows them.
function vorn.player_inv()
	return vorn.me():inv()
end

function vorn.tag_objects(p)
	p = p or vorn.me()
	local r = vorn.ref(p.where)
	local n = 0
	if r then
		n = tag_list(r.obj, n)
		local l = r.way
		local keys, count = way_keys(l)
		for i = 1, count do
			local k = keys and keys[i] or i
			local w = member_of(l[k])
			if w and not isDisabled(w) then
				n = n + 1
				w.id = n
				found_at[w] = k
			end
		end
	end
	MENU_TAG_ID = n
	tag_list(p.obj, n)
end

-- formatting

function vorn.fmt(...)
	local out
	for i = 1, select("#", ...) do
		local s = select(i, ...)
		if type(s) == "string" then
			s = s:gsub("[ \t]+", " "):gsub("[\r\n]+", " ")
			s = s:gsub("\\\\", "\1"):gsub("\\%^", "\2"):gsub("%^", "\n")
			s = s:gsub("\1", "\\"):gsub("\2", "^")
			out = (out or "") .. s
		end
	end
	return out
end

-- The core's screen, below the walk module (which has its own).
function iface.fmt(_, word, state, moved, act, prio, objs, back)
	local heading
	if state and not moved and word ~= "look" then
		act, prio, back = txtem(act), txtem(prio), txtem(back)
		local r = vorn.here()
		if r and isForcedsc(r) then
			heading = vorn.me():look()
		end
	end
	if type(act) ~= "string" then
		act = nil
	end
	local s = vorn.par(vorn.scene_delim, heading, act, prio, objs, back)
	if s == nil then
		return nil
	end
	return vorn.fmt(s .. "^")
end

-- command words

vorn.info_words = { obj = true, inv = true, way = true, ls = true, save = true, load = true }

local commands = {}
vorn.commands = commands

function commands.look()
	return vorn.me():look()
end

function commands.obj()
	return vorn.me():objs()
end

function commands.inv()
	return vorn.me():inv()
end

function commands.way()
	return vorn.me():ways()
end

function commands.ls()
	local p = vorn.me()
	return vorn.par("^^", p:objs(), p:inv(), p:ways())
end

function commands.go(args)
	return vorn.me():go(vorn.unpack(args))
end

function commands.back()
	local p = vorn.me()
	local r = vorn.here()
	local w = r and r.way:srch(vorn.ref(r.__from__) or {})
	if not w then
		return nil, false
	end
	return p:go(w)
end

function commands.act(args)
	return vorn.me():action(vorn.unpack(args))
end

function commands.use(args)
	return vorn.me():use(vorn.unpack(args))
end

function commands.save(args)
	return game:save(vorn.unpack(args))
end

function commands.load(args)
	return game:load(vorn.unpack(args))
end

function commands.wait()
	return true
end

function commands.nop()
	return nil, true
end

-- A refusal's (or a raw answer's) text with a line break; a first value
-- that is no text (true, say) shows nothing.
local function with_break(r)
	if type(r) ~= "string" then
		return nil
	end
	return r .. "^"
end

local function run(word, args)
	local f = commands[word]
	if not vorn.info_words[word] then
		vorn.state = true
	end
	if f then
		return f(args)
	end
	return vorn.me():action(word, vorn.unpack(args))
end

function iface.cmd(_, line)
	vorn.state = false
	RAW_TEXT = nil
	PLAYER_MOVED = nil
	vorn.cache = {}
	local word, args = vorn.getcmd(line)
	for _, f in ipairs(vorn.modules_cmd) do
		local a, b = f(word, args)
		if a ~= nil or b ~= nil then
			return a, b
		end
	end
	if word == "" then
		word = "look"
	end
	local before = vorn.here()
	vorn.nop_screen = nil
	local r, v = run(word, args)
	if r ~= nil and r == vorn.nop_screen then
		vorn.nop_screen = nil
		return r, true
	end
	if word == "load" and v ~= false and game.showlast then
		return r
	end
	local state = vorn.state
	if state and r == nil and v == true then
		return nil, true
	end
	if state and r == nil and v == nil and vorn.api_atleast(1, 3, 5) then
		return nil, false
	end
	if RAW_TEXT and v ~= false then
		return vorn.fmt(with_break(r)), true
	end
	if v == false then
		return vorn.fmt(with_break(r)), false
	end
	ACTION_TEXT = r
	local back, prio, objs
	if state then
		back, prio = game:step()
		vorn.me():tag()
		objs = vorn.here():look()
	end
	local moved = vorn.here() ~= before or vorn.player_moved()
	local screen = iface:fmt(word, state, moved, ACTION_TEXT, prio, objs, back)
	if state then
		vorn.last_disp(screen or false)
		if type(ACTION_TEXT) == "string" then
			vorn.last_act(ACTION_TEXT)
		end
	end
	return screen or "", true
end

-- the text-mode loop

function iface.shell(self)
	vorn.me():tag()
	while game._running do
		local line = io.read("*l")
		if line == nil or line == "quit" then
			break
		end
		local r = self:cmd(line)
		if r ~= nil then
			self:text(r)
		end
	end
end

for _, name in ipairs { "getcmd", "last_disp", "last_act", "act_text", "need_scene", "nop", "tag_objects",
	"obj_tag", "player_inv" } do
	vorn[name] = vorn.both_fixed(vorn[name])
end
