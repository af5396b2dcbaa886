-- The host's folders for games, and relative file names taken below the game
-- folder. Members of `@narvel` made here: savepath, gamepath, exepath.
-- Namespace: savepath (replaces the core's "./"), game_path(name).
local std = vorn

local narvel = std.ref '@narvel'

narvel.savepath = narvel_savepath
narvel.gamepath = narvel_gamepath
narvel.exepath = narvel_exepath
std.savepath = narvel_savepath

local function is_absolute(name)
	return name:sub(1, 1) == '/' or name:find('^[A-Z]:') ~= nil
end

-- The name that opening `name` really opens: relative names live in the game folder.
function std.game_path(name)
	if type(name) ~= 'string' or is_absolute(name) or not narvel_gamepath then
		return name
	end
	return narvel_gamepath() .. '/' .. name
end

local open = io.open
io.open = function(name, ...)
	return open(std.game_path(name), ...)
end
