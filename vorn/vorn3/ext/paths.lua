-- The host's folders for games, and relative file names taken below the game
-- folder. Members of `@narvel` made here: savepath, gamepath, exepath.
-- Namespace: savepath (replaces the core's "./"), game_path(name).
local std = vorn

local narvel = std.ref '@narvel'

narvel.savepath = narvel_savepath
narvel.gamepath = narvel_gamepath
narvel.exepath = narvel_exepath
std.savepath = narvel_savepath

-- Kept here so that later changes of the globals or of the string library
-- cannot change which file a name opens.
local gamepath = narvel_gamepath
local sub, find, type = string.sub, string.find, type

local function is_absolute(name)
	return sub(name, 1, 1) == '/' or find(name, '^[A-Z]:') ~= nil
end

-- The name that opening `name` really opens: relative names live in the game folder.
local function game_path(name)
	if type(name) ~= 'string' or is_absolute(name) or not gamepath then
		return name
	end
	return gamepath() .. '/' .. name
end

std.game_path = game_path

local open = io.open
io.open = function(name, ...)
	return open(game_path(name), ...)
end
