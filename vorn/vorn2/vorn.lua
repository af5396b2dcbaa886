-- The vorn2 core. The host runs this file first; it defines the namespace `vorn`
-- (also the global `narvel`) from the parts in core/, in this order: each part
-- builds on the ones before it. The last part applies the interface level
-- "1.1.6", so a game without a version directive runs at that level.
local dir = debug.getinfo(1, "S").source:match("^@(.*)[/\\]") or "."

for _, part in ipairs {
	"kernel", -- namespace, call rule, output, hooks, version directive
	"object", -- objects, lists, the registry
	"world", -- rooms, player, game, step cycle
	"walk", -- the core's walk
	"verbs", -- world verbs
	"commands", -- command words, references, formatter
	"save", -- saving, loading, game files
	"dialogs", -- the core's dialogs and phrases
	"sandbox", -- what game code may do to files and the system
	"entry", -- the host entry; applies the first interface level
} do
	dofile(dir .. "/core/" .. part .. ".lua")
end
