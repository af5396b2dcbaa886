-- Statistics and achievements (`statsAPI`) for games written for platforms
-- that have them: here every operation only tells, on the standard output,
-- what it would do, and answers as if it had been done.
local vorn = vorn
local type, tostring, select = type, tostring, select

local api = {}

local function say(text)
	print(text .. "\n")
end

-- Operations may be called as statsAPI.op(...) or statsAPI:op(...).
local function operation(fn)
	return function(...)
		if select("#", ...) > 0 and (...) == api then
			return fn(select(2, ...))
		end
		return fn(...)
	end
end

api.init = operation(function()
	say("Initializing API...")
	if statsInitDone then
		say("Already initialized!")
		return 0
	end
	statsInitDone = true
	say("API initialized.")
	return 1
end)

api.setAchievement = operation(function(name)
	say("Setting achievement '" .. tostring(name) .. "'...")
	say("Achievement set.")
	return 0
end)

api.setAchievementProgress = operation(function(name, current, max)
	say("Setting achievement progress '" .. tostring(name) .. "', " .. tostring(current) .. " of "
		.. tostring(max) .. "...")
	say("Achievement progress set.")
	return 0
end)

api.setStat = operation(function(name, value)
	say("Setting stat '" .. tostring(name) .. "' to " .. tostring(value) .. "...")
	say("Stat set.")
	return 0
end)

api.store = operation(function()
	say("Storing...")
	say("Done.")
	return 0
end)

api.clearAchievement = operation(function(name)
	say("Clearing achievement '" .. tostring(name) .. "'...")
	say("Achievement cleared.")
	return 0
end)

api.resetAll = operation(function()
	say("Resetting all achievements...")
	say("Done.")
	return 0
end)

-- Into the game's text, so only from a handler.
api.openURL = operation(function(url)
	url = tostring(url)
	if not vorn.atleast(3, 2) then
		p(url)
		return
	end
	local clip = rawget(_G, "narvel_clipboard")
	if type(clip) == "function" then
		clip(url)
	end
	p(url .. " [copied to clipboard]")
end)

function init()
	statsInitDone = false
end

statsAPI = api
return api
