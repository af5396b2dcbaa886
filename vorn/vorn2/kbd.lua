-- Keys for a vorn2 game. Only the keys the game registers reach it:
-- hook_keys("f2", "space") registers, unhook_keys forgets. A registered
-- key, pressed or released, becomes the command "user_kbd" (the key is kept
-- in `key_event` of `input`), which calls `kbd` of the current room, else of
-- the game, with the pressed flag and the key's name. Every init forgets
-- the registered keys.
local vorn = vorn
local type, tostring, select, rawget = type, tostring, select, rawget
local common = require "input_common"

local function key_hooks()
	local receiver = rawget(_G, "input")
	if type(receiver) ~= "table" then
		return nil
	end
	if type(receiver._key_hooks) ~= "table" then
		receiver._key_hooks = {}
	end
	return receiver._key_hooks
end

local function registrar(value)
	return vorn.both(function(...)
		local hooks = key_hooks()
		if not hooks then
			return
		end
		for i = 1, select("#", ...) do
			hooks[tostring((select(i, ...)))] = value
		end
	end)
end

vorn.hook_keys = registrar(true)
vorn.unhook_keys = registrar(nil)
hook_keys = vorn.hook_keys
unhook_keys = vorn.unhook_keys

vorn.module_init(function()
	local receiver = rawget(_G, "input")
	if type(receiver) == "table" then
		receiver._key_hooks = {}
	end
end)

common.on_input("key", function(previous, down, key)
	local hooks = key_hooks()
	if hooks and hooks[tostring(key)] then
		input.key_event = { key = key, down = down }
		return "user_kbd"
	end
	return previous(down, key)
end)

common.on_word("user_kbd", function()
	local event = type(input) == "table" and input.key_event or {}
	return common.to_scene("kbd", common.pressed(event.down), event.key)
end)

return input
