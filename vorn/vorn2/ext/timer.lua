-- The vorn2 host bridge's periodic timer. The object `timer` (made anew at
-- every init) keeps the interval in `_timer`, so a saved game keeps it and
-- its `ini` arms the host's timer again after a load. The host calls
-- `timer` of the namespace on every tick; it answers what `callback` of the
-- object answers (a command for the host to run), or nothing. The timer
-- stops when the runtime's world ends.
--
-- Members of `vorn`: set_timer (the host's narvel_timer), timer (the tick).
-- The object `timer`: set(interval), get(), stop(), del(), ini(); _timer;
-- callback (set by the module "timer", or by the game).
-- Below level 1.7.1 the global set_timer is the host's function too.
local vorn = vorn
local type, tonumber, rawget = type, tonumber, rawget

local function host_timer()
	local f = vorn.set_timer
	if type(f) == "function" then
		return f
	end
end

vorn.set_timer = rawget(_G, "narvel_timer")

-- Accepts timer:set(500) and timer.set(500).
local function interval_of(self, n)
	if type(self) == "table" and self.nam == "timer" then
		return n
	end
	return self
end

local function set(self, n)
	local object = rawget(_G, "timer")
	n = tonumber(interval_of(self, n)) or 0
	if type(object) == "table" then
		object._timer = n
	end
	local f = host_timer()
	if not f then
		return false
	end
	f(n)
	return true
end

local function make_timer()
	return vorn.obj {
		nam = "timer",
		system_type = true,
		set = set,
		get = function()
			local object = rawget(_G, "timer")
			local n = type(object) == "table" and tonumber(object._timer)
			return n or 0
		end,
		stop = function()
			return set(0)
		end,
		del = function()
			return set(0)
		end,
		-- After a load the saved interval is back in _timer: tell the host.
		ini = function(self)
			local n = tonumber(self._timer)
			local f = host_timer()
			if n and f then
				f(n)
			end
		end,
	}
end

vorn.objects.timer = make_timer

vorn.timer = vorn.both(function()
	local object = rawget(_G, "timer")
	if type(object) ~= "table" or type(object.callback) ~= "function" then
		return nil
	end
	return object.callback(object)
end)

vorn.module_done(function()
	local f = host_timer()
	if f then
		f(0)
	end
end)

vorn.module_start(function(load)
	if load or vorn.api_atleast(1, 7, 1) then
		return
	end
	set_timer = vorn.set_timer
end)
