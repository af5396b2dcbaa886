-- Relative file names that a vorn2 game opens are taken below the game's
-- folder: a name that does not begin with "/" and is no drive name ("C:")
-- becomes the host's game folder, "/" and the name. Other names, and every
-- name when the host gives no game folder, open unchanged.
local type, sub, find = type, string.sub, string.find
local open = io.open
local gamepath = rawget(_G, "narvel_gamepath")

local function relative(name)
	return type(name) == "string" and sub(name, 1, 1) ~= "/" and not find(name, "^%u:")
end

io.open = function(name, ...)
	if gamepath and relative(name) then
		name = gamepath() .. "/" .. name
	end
	return open(name, ...)
end
