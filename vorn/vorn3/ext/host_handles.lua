-- Objects over a handle that the host hands out (a sound, a sprite, a font):
-- the host's `free` releases the handle once its object is collected.
local std = vorn

local function free_when_collected(o, free, handle)
	if not free then return end
	if std.newproxy then
		local proxy = std.newproxy(true)
		getmetatable(proxy).__gc = function() free(handle) end
		rawset(o, '__gc_proxy', proxy)
	else
		getmetatable(o).__gc = function() free(handle) end
	end
end

-- `methods` holds the object's methods and its text form.
return function(methods, handle, free)
	-- a fresh metatable each: under 5.4 __gc must be present when it is set
	local mt = { __index = methods, __tostring = methods.__tostring, __gc = false }
	local o = setmetatable({ handle = handle }, mt)
	free_when_collected(o, free, handle)
	return o
end
