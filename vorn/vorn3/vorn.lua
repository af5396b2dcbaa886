-- The vorn3 core. The host runs this file first; it defines the namespace `vorn`
-- from the parts in core/ (order matters: each part builds on the ones before it),
-- then loads the modules every game gets.
local dir = debug.getinfo(1, "S").source:match("^@(.*)[/\\]") or "."

for _, part in ipairs { "kernel", "strings", "quoting", "changes", "object", "list", "world", "commands", "text", "save", "entry" } do
	dofile(dir .. "/core/" .. part .. ".lua")
end

for _, mod in ipairs { "declare", "dlg", "stdlib" } do
	require(mod)
end
