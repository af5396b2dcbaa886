-- The periodic timer: `@timer` keeps the interval (an object variable, so a
-- loaded game ticks again), the host calls `timer` of the namespace on every
-- tick, and the "@timer" command reaches the `timer` handlers of the room and
-- then of the world.
-- `@timer`: set(interval), get(), stop(), callback(); variable __interval.
-- `@narvel`: timer (the host's narvel_timer). Namespace: timer().
local std = vorn

local narvel = std.ref '@narvel'
narvel.timer = narvel_timer

local function host_timer(interval)
	if narvel_timer then narvel_timer(interval) end
end

local timer

local function set(...)
	local interval = ...
	if interval == timer then interval = select(2, ...) end
	if type(interval) ~= 'number' then
		std.err('Wrong argument to timer:set(): ' .. std.tostr(interval), 2)
		return
	end
	timer.__interval = interval
	host_timer(interval)
	return true
end

timer = std.obj {
	nam = '@timer',
	set = set,
	get = function() return timer.__interval or 0 end,
	stop = function() return set(0) end,
	callback = function() return '@timer' end,
	ini = function(s)
		local interval = s.__interval
		if interval then host_timer(interval) end
	end,
}

function std.timer()
	local callback = timer.callback
	if type(callback) ~= 'function' then return end
	return callback(timer)
end

-- No handler, or one that says false without text: no reaction, no step.
local function reacted(text, verdict)
	return text ~= nil or (verdict ~= nil and verdict ~= false)
end

std.mod_cmd(function(words)
	if type(words) ~= 'table' or words[1] ~= '@timer' then return end
	local text, verdict = std.call(std.here(), 'timer')
	if not reacted(text, verdict) then
		text, verdict = std.call(std.game, 'timer')
	end
	if not reacted(text, verdict) then return nil, false end
	return text, verdict
end)

std.mod_done(function()
	set(0)
end)
