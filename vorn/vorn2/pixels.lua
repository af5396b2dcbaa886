-- The table `pixels`: buffers of pixels that game code draws into point by
-- point, and pixel fonts that render text into such buffers.
--
--   pixels.new(w, h), pixels.new(sprite), pixels.new(buffer)   a buffer, or nothing
--   pixels.fnt(file, size)   a pixel font: f:text(text, colour, style) gives a
--                            buffer, f:size(text) its width and height
--
-- A buffer is the host's value with the host's methods (size, val, fill,
-- clear, line, lineAA, copy, blend, new_scaled, new_rotated); what the host
-- lacks falls back to `dup` (a copy) and `save` (nothing: buffers never go
-- into saved games). A pixel font is freed by the host once it is collected.
local vorn = vorn
local type, select, tostring, tonumber, rawget = type, select, tostring, tonumber, rawget
local getmetatable, setmetatable = getmetatable, setmetatable
-- taken before the sandbox could hide it: 5.1 collects tables without finalizers
local newproxy = rawget(_G, "newproxy")

local function host(name)
	local f = vorn[name]
	if type(f) ~= "function" then
		f = rawget(_G, "narvel_" .. name)
	end
	return f
end

local pixels = { nam = "pixels", object_type = true, system_type = true }

local function plain(f)
	return function(...)
		if select("#", ...) > 0 and (...) == pixels then
			return f(select(2, ...))
		end
		return f(...)
	end
end

------------------------------------------------------------------------
-- Buffers

local buffer_methods = {}

function buffer_methods.save()
end

function buffer_methods.dup(p)
	local make = host("sprite_pixels")
	if not make then
		return nil
	end
	local copy = make(p:size())
	if type(copy) ~= "userdata" then
		return nil
	end
	p:copy(copy)
	return copy
end

local extended = setmetatable({}, { __mode = "k" })

-- The host's own methods come first; what it lacks comes from here.
local function extend(buffer)
	local mt = getmetatable(buffer)
	if type(mt) ~= "table" or extended[mt] then
		return
	end
	extended[mt] = true
	local own = mt.__index
	if type(own) == "table" then
		if getmetatable(own) == nil then
			setmetatable(own, { __index = buffer_methods })
		end
	elseif own == nil then
		mt.__index = buffer_methods
	else
		mt.__index = function(b, k)
			local v = own(b, k)
			if v == nil then
				v = buffer_methods[k]
			end
			return v
		end
	end
end

local function buffer(v)
	if type(v) ~= "userdata" then
		return nil
	end
	extend(v)
	return v
end

-- All buffers share the host's metatable: extended once, buffers made by
-- the host's function directly fall back to these methods as well.
if host("sprite_pixels") then
	buffer(host("sprite_pixels")(1, 1))
end

pixels.new = plain(function(...)
	local make = host("sprite_pixels")
	if not make then
		return nil
	end
	return buffer(make(...))
end)

------------------------------------------------------------------------
-- Pixel fonts

local font_methods = {}
local font_meta = { __index = font_methods, __tostring = function(f) return tostring(f.fnt) end }

-- Drops a leading font, so that f:text(...) and f.text(...) agree.
local function font_call(f)
	return function(self, ...)
		if getmetatable(self) == font_meta then
			return f(self, ...)
		end
		return f(nil, self, ...)
	end
end

font_methods.text = font_call(function(f, text, ...)
	if not f then
		return nil
	end
	local s = host("sprite_text")(f.fnt, text, ...)
	if s == nil then
		return nil
	end
	-- the buffer keeps the pixels; the sprite has no other owner
	local p = host("sprite_pixels")(s)
	host("sprite_free")(s)
	return buffer(p)
end)

font_methods.size = font_call(function(f, ...)
	if not f then
		return nil
	end
	return host("sprite_text_size")(f.fnt, ...)
end)

function font_methods.save()
end

-- Where tables have no finalizers (5.1, LuaJIT) a proxy carries it.
if not newproxy then
	font_meta.__gc = function(f)
		local free = host("font_free")
		if free then
			free(f.fnt)
		end
	end
end

local function free_when_collected(f, handle)
	if not newproxy then
		return
	end
	local proxy = newproxy(true)
	getmetatable(proxy).__gc = function()
		local free = host("font_free")
		if free then
			free(handle)
		end
	end
	f.__gc_proxy = proxy
end

pixels.fnt = plain(function(file, size, ...)
	local n = tonumber(size)
	if n == nil then
		vorn.err("No font size specified.")
	end
	local load = host("font_load")
	if not load then
		return nil
	end
	local handle = load(file, -n, ...)
	if type(handle) ~= "string" then
		return nil
	end
	local f = setmetatable({ fnt = handle }, font_meta)
	free_when_collected(f, handle)
	return f
end)

_G.pixels = pixels

return pixels
