-- Statistics and achievements (`statsAPI`) for games written for platforms
-- that have them: every operation only reports what it would do, on the
-- standard output, and calls a native operation that does nothing here.
local std = vorn

local api = {}

local function native() end

local function say(text)
	print(text .. '\n')
end

-- Operations may be called as api.op(...) or api:op(...).
local function operation(fn)
	return function(...)
		if ... == api then return fn(select(2, ...)) end
		return fn(...)
	end
end

local function store_now(flag)
	if flag == true then native() end
end

api.init = operation(function()
	say 'Initializing API...'
	if statsInitDone then
		say 'Already initialized!'
		return 0
	end
	statsInitDone = true
	native()
	say 'API initialized.'
	return 1
end)

api.setAchievement = operation(function(name, now)
	say("Setting achievement '" .. tostring(name) .. "'...")
	native(name)
	store_now(now)
	say 'Achievement set.'
	return 0
end)

api.setAchievementProgress = operation(function(name, current, max, now)
	say("Setting achievement progress '" .. tostring(name) .. "', "
		.. tostring(current) .. ' of ' .. tostring(max) .. '...')
	native(name, current, max)
	store_now(now)
	say 'Achievement progress set.'
	return 0
end)

api.setStat = operation(function(name, value, now)
	say("Setting stat '" .. tostring(name) .. "' to " .. tostring(value) .. '...')
	native(name, value)
	store_now(now)
	say 'Stat set.'
	return 0
end)

api.store = operation(function()
	say 'Storing...'
	native()
	say 'Done.'
	return 0
end)

api.clearAchievement = operation(function(name, now)
	say("Clearing achievement '" .. tostring(name) .. "'...")
	native(name)
	store_now(now)
	say 'Achievement cleared.'
	return 0
end)

api.resetAll = operation(function()
	say 'Resetting all achievements...'
	native()
	say 'Done.'
	return 0
end)

local function copy_to_clipboard(text)
	local narvel = std.ref '@narvel'
	local clip = narvel and narvel.clipboard or rawget(_G, 'narvel_clipboard')
	if type(clip) == 'function' then clip(text) end
end

api.openURL = operation(function(address)
	native(address)
	local narvel = std.ref '@narvel'
	if not (narvel and narvel.atleast and narvel.atleast(3, 2)) then
		std.pr(address)
		return
	end
	copy_to_clipboard(address)
	std.pr(tostring(address) .. ' [copied to clipboard]')
end)

-- statsAPI is a saved global, so its operations are registered functions:
-- a save then writes each one by name ("statsAPI.init") instead of failing
-- on an unregistered function. The declarations are made at every init,
-- because unloading the game forgets them.
std.mod_init(function()
	for name, fn in pairs(api) do
		std.functions[fn] = 'statsAPI.' .. name
	end
	std.declare 'statsInitDone' (false)
	std.global 'statsAPI' (api)
end)

return api
