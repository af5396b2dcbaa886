-- Counts the Lua VM instructions that one command costs in the vorn3 runtime
-- (core, declare, dlg and stdlib; without the host bridge and host). The count
-- does not depend on the machine or on the heap, so equal counts for worlds of
-- different sizes show that a command does no work for unseen objects.
--
--   lua5.4 bench/count_instructions.lua GAME_DIR [COMMAND ...]
--
-- Default commands: "act o5", "go hall", "go main" (worlds of bench/gen_world.py).
local here = debug.getinfo(1, "S").source:match("^@(.*)[/\\]") or "."
local vorn3 = here .. "/../vorn/vorn3"
local game = assert(arg[1], "usage: count_instructions.lua GAME_DIR [COMMAND ...]")
package.path = vorn3 .. "/?.lua;" .. game .. "/?.lua;" .. package.path

dofile(vorn3 .. "/vorn.lua")
vorn:init()
dofile(game .. "/main3.lua")
vorn("game"):__ini()
iface:cmd("look")

local function count(command)
	local n = 0
	debug.sethook(function()
		n = n + 1
	end, "", 1)
	iface:cmd(command)
	debug.sethook()
	return n
end

local commands = { select(2, ...) }
if #commands == 0 then
	commands = { "act o5", "go hall", "go main" }
end
for _, c in ipairs(commands) do
	print(string.format("%-10s %8d instructions", c, count(c)))
end
