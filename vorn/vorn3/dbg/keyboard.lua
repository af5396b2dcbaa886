-- The debugger's keyboard: editing the console's line (cursor keys, history,
-- whole UTF-8 characters under a UTF-8 code page), the keyboard layouts
-- (the US one, and per language a module "dbg-LANG" with a main and an
-- alternative layout, toggled by releasing alt), and the key routing that
-- stands in front of the game's key method while the debugger is loaded.
--
-- `require 'dbg.keyboard'` gives MAIN_LAYOUT and new(dbg, console), which
-- answers edit, debugger_key, wrap_key, unwrap_key and load_layouts for the
-- console object `dbg`; `console` gives complete(edit), clear(),
-- utf8_codepage(), starts(text, prefix) and system(name).
local std = vorn

local type, select = type, select

local keyboard = {}

-- US shifted digits and punctuation; letters are upper-cased instead.
local MAIN_LAYOUT = {
	shifted = {
		['1'] = '!', ['2'] = '@', ['3'] = '#', ['4'] = '$', ['5'] = '%',
		['6'] = '^', ['7'] = '&', ['8'] = '*', ['9'] = '(', ['0'] = ')',
		['-'] = '_', ['='] = '+', ['['] = '{', [']'] = '}', ['\\'] = '|',
		[';'] = ':', ["'"] = '"', [','] = '<', ['.'] = '>', ['/'] = '?',
	},
}

keyboard.MAIN_LAYOUT = MAIN_LAYOUT

function keyboard.new(dbg, console)
	local complete, clear, utf8_codepage = console.complete, console.clear, console.utf8_codepage
	local starts, system = console.starts, console.system

	------------------------------------------------------------------------
	-- Editing the line

	local function continuation(s, i)
		local b = s:byte(i)
		return b ~= nil and b >= 0x80 and b < 0xC0
	end

	local function char_before(s, i)
		local j = i - 1
		if utf8_codepage() then
			while j > 1 and continuation(s, j) do j = j - 1 end
		end
		return j
	end

	local function char_after(s, i)
		local j = i + 1
		if utf8_codepage() then
			while j <= #s and continuation(s, j) do j = j + 1 end
		end
		return j
	end

	local function backspace()
		if dbg.cursor <= 1 then return end
		local s, j = dbg.input, char_before(dbg.input, dbg.cursor)
		dbg.input = s:sub(1, j - 1) .. s:sub(dbg.cursor)
		dbg.cursor = j
	end

	local function left()
		if dbg.cursor > 1 then dbg.cursor = char_before(dbg.input, dbg.cursor) end
	end

	local function right()
		if dbg.cursor <= #dbg.input then dbg.cursor = char_after(dbg.input, dbg.cursor) end
	end

	local function browse(up)
		local h = dbg.history
		if #h == 0 then return end
		local pos = dbg.history_pos
		if up then
			pos = pos == 0 and #h or math.max(1, pos - 1)
		elseif pos == 0 then
			return
		else
			pos = math.min(#h, pos + 1)
		end
		dbg.history_pos = pos
		dbg.input = h[pos]
		dbg.cursor = #dbg.input + 1
	end

	local function layout()
		if dbg.kbd_alt_xlat and dbg.layout_alt and utf8_codepage() then return dbg.layout_alt end
		return dbg.layout_main
	end

	-- The character a key types, or nothing.
	local function typed(name)
		if name == 'return' then return '\n' end
		if name == 'space' then return ' ' end
		if #name ~= 1 then return end
		local l = layout() or MAIN_LAYOUT
		if dbg.key_shift then
			return (l.shifted or {})[name] or name:upper()
		end
		return l[name] or name
	end

	local function insert(ch)
		local s = dbg.input
		dbg.input = s:sub(1, dbg.cursor - 1) .. ch .. s:sub(dbg.cursor)
		dbg.cursor = dbg.cursor + #ch
	end

	local function has(name, part)
		return name:find(part, 1, true) ~= nil
	end

	-- One edit; false when the key does nothing.
	local function edit(name)
		local ctrl = dbg.key_ctrl
		if starts(name, 'backspace') then
			backspace()
		elseif starts(name, 'tab') then
			complete(true)
		elseif has(name, 'home') or (ctrl and name == 'a') then
			dbg.cursor = 1
		elseif has(name, 'end') or (ctrl and name == 'e') then
			dbg.cursor = #dbg.input + 1
		elseif ctrl and name == 'k' then
			dbg.input, dbg.cursor = '', 1
		elseif ctrl and name == 'l' then
			clear()
		elseif starts(name, 'right') then
			right()
		elseif starts(name, 'left') then
			left()
		elseif starts(name, 'up') then
			browse(true)
		elseif starts(name, 'down') then
			browse(false)
		else
			local ch = typed(name)
			if not ch then return false end
			insert(ch)
		end
		return true
	end

	------------------------------------------------------------------------
	-- Keys: the debugger sees every key before the method it wraps.

	local function modifier(pressed, name)
		local down = pressed and true or false
		if has(name, 'shift') then
			dbg.key_shift = down
		elseif has(name, 'ctrl') then
			dbg.key_ctrl = down
		elseif has(name, 'alt') then
			dbg.key_alt = down
			if dbg.on and not down then
				if dbg.layout_alt then dbg.kbd_alt_xlat = not dbg.kbd_alt_xlat end
				return true, 'look'
			end
		else
			return false
		end
		return true
	end

	local function debugger_key(pressed, name)
		if type(name) ~= 'string' then return end
		local handled, answer = modifier(pressed, name)
		if handled then return answer end
		if not pressed then return end
		local ctrl, mod = dbg.key_ctrl, dbg.key_ctrl or dbg.key_alt
		if mod and (name == 'q' or name == 'r') then
			if name == 'q' and dbg.on then return '@dbg toggle' end
			return
		end
		if dbg.key_shift and (name == 'up' or name == 'down') then return end
		if (name == 'f7' and not mod) or (name == 'd' and ctrl) then return '@dbg toggle' end
		if dbg.on then return '@dbg key ' .. std.dump(name) end
	end

	local wrapped_key   -- the method the debugger stands in front of
	local wrapped_raw   -- that method when it was a plain field, to put back
	local key_installed -- the debugger's own method, once in place

	local function input_object()
		return system '@input'
	end

	local function wrap_key()
		local input = input_object()
		if not input or key_installed then return end
		wrapped_key, wrapped_raw = input.key, rawget(input, 'key')
		key_installed = function(...)
			local pressed, name = ...
			if pressed == input then pressed, name = select(2, ...) end
			local answer = debugger_key(pressed, name)
			if answer ~= nil then return answer end
			if type(wrapped_key) == 'function' then return wrapped_key(input, pressed, name) end
		end
		rawset(input, 'key', key_installed)
	end

	local function unwrap_key()
		local input = input_object()
		if input and key_installed and rawget(input, 'key') == key_installed then
			rawset(input, 'key', wrapped_raw)
		end
		wrapped_key, wrapped_raw, key_installed = nil, nil, nil
	end

	------------------------------------------------------------------------
	-- Keyboard layouts

	local function load_layouts()
		local lang = rawget(_G, 'LANG') or false
		if lang == dbg.lang then return end
		dbg.lang = lang
		dbg.layout_main, dbg.layout_alt, dbg.kbd_alt_xlat = MAIN_LAYOUT, false, false
		-- The name becomes a module name: nothing but letters, digits and "_".
		if type(lang) ~= 'string' or not lang:find('^[%w_]+$') then return end
		local ok, t = pcall(require, 'dbg-' .. lang)
		if not ok or type(t) ~= 'table' then return end
		std.dprint("dbg: Using '" .. lang .. "' keyboard layout.")
		dbg.layout_main = type(t.main) == 'table' and t.main or MAIN_LAYOUT
		dbg.layout_alt = type(t.alt) == 'table' and t.alt or false
	end

	return {
		edit = edit,
		debugger_key = debugger_key,
		wrap_key = wrap_key,
		unwrap_key = unwrap_key,
		load_layouts = load_layouts,
	}
end

return keyboard
