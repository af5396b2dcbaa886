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

-- Every change is reported before and after; with `now` it is stored at once.
local function change(before, after, now, ...)
	say(before)
	native(...)
	if now == true then native() end
	say(after)
	return 0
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
	return change("Setting achievement '" .. tostring(name) .. "'...", 'Achievement set.', now, name)
end)

api.setAchievementProgress = operation(function(name, current, max, now)
	return change("Setting achievement progress '" .. tostring(name) .. "', "
		.. tostring(current) .. ' of ' .. tostring(max) .. '...',
		'Achievement progress set.', now, name, current, max)
end)

api.setStat = operation(function(name, value, now)
	return change("Setting stat '" .. tostring(name) .. "' to " .. tostring(value) .. '...',
		'Stat set.', now, name, value)
end)

api.store = operation(function()
	return change('Storing...', 'Done.')
end)

api.clearAchievement = operation(function(name, now)
	return change("Clearing achievement '" .. tostring(name) .. "'...", 'Achievement cleared.', now, name)
end)

api.resetAll = operation(function()
	return change('Resetting all achievements...', 'Done.')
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
