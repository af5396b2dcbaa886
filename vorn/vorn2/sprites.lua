-- The table `sprite`: the host's pictures and fonts for a vorn2 game.
-- Sprites and fonts are the host's handles (texts such as "spr:3" and
-- "fnt:1"), so a sprite can stand wherever a picture's file name does.
-- Members are called with a dot (sprite.load("hall.png")); a colon works
-- too. Every member answers what the host answers.
--
--   screen()                      "screen" in direct mode, else nothing
--   load(file, ...)  blank(w, h)  box(w, h, colour, alpha)  free(s)  size(s)
--   alpha(s, a)  colorkey(s, c)  dup(s)  scale(s, xs, ys, smooth)  rotate(s, deg, smooth)
--   draw(s, fx, fy, fw, fh, target, x, y, alpha), or draw(s, target, x, y, alpha)
--   copy(...), compose(...) as draw; an alpha works on a copy of the source
--   fill(target, x, y, w, h, colour), or fill(target, colour)
--   pixel(target, x, y[, colour, alpha])
--   font(file, size)  free_font(f)  font_scaled_size(size)  font_height(f)
--   text(f, text, colour, style)  text_size(f, text, style)
--
-- Every sprite is freed when the runtime ends (a restart, a load).
local vorn = vorn
local type, select, tostring, tonumber, rawget, pcall, error = type, select, tostring, tonumber, rawget, pcall, error
local floor, ceil = math.floor, math.ceil

-- the bridge sets these too; a game run without it still finds them
for _, name in ipairs(vorn.host_picture_functions or {}) do
	if vorn[name] == nil then
		vorn[name] = rawget(_G, "narvel_" .. name)
	end
end

local function host(name)
	local f = vorn[name]
	if type(f) ~= "function" then
		f = rawget(_G, "narvel_" .. name)
	end
	return f
end

local function pack(...)
	return { n = select("#", ...), ... }
end

local HERE = vorn.getinfo(1, "S").source:match("^@(.*)$") or ""

-- Calls the host's function, or answers nothing when the host has none. A
-- call the host refuses (a wrong handle, say) is the game's fault, told at
-- its line.
local function call_host(name, ...)
	local f = host(name)
	if not f then
		return
	end
	local r = pack(pcall(f, ...))
	if not r[1] then
		local e = r[2]
		if type(e) == "string" and e:sub(1, #HERE + 1) == HERE .. ":" then
			e = e:gsub("^.-:%d+: ", "", 1)
		end
		if type(e) == "string" then
			e = e:gsub("^(bad argument #%d+ to )'[^']*'", "%1'" .. name .. "'", 1)
		end
		vorn.err(e)
	end
	return vorn.unpack(r, 2, r.n)
end

local sprite = { nam = "sprites", object_type = true, system_type = true }

-- Drops a leading `sprite`, so that sprite.f(x) and sprite:f(x) agree.
local function plain(f)
	return function(...)
		if select("#", ...) > 0 and (...) == sprite then
			return f(select(2, ...))
		end
		return f(...)
	end
end

-- The whole part of a size, written as digits on every Lua.
local function whole(n)
	n = tonumber(n) or 0
	if n >= 0 then
		n = floor(n)
	else
		n = ceil(n)
	end
	return string.format("%d", n)
end

local function value_text(v)
	if type(v) == "number" and v == floor(v) then
		return string.format("%d", v)
	end
	return tostring(v)
end

sprite.screen = plain(function()
	if call_host("theme_var", "scr.gfx.mode") == "direct" then
		return "screen"
	end
	return nil
end)

sprite.load = plain(function(...)
	return call_host("sprite_load", ...)
end)

sprite.blank = plain(function(w, h, ...)
	return call_host("sprite_load", "blank:" .. whole(w) .. "x" .. whole(h), ...)
end)

sprite.box = plain(function(w, h, colour, alpha, ...)
	local name = "box:" .. whole(w) .. "x" .. whole(h)
	if colour ~= nil then
		name = name .. "," .. value_text(colour)
	end
	if alpha ~= nil then
		name = name .. "," .. value_text(alpha)
	end
	return call_host("sprite_load", name, ...)
end)

for _, name in ipairs { "free", "size", "alpha", "colorkey", "dup", "pixel", "text", "text_size" } do
	sprite[name] = plain(function(...)
		return call_host("sprite_" .. name, ...)
	end)
end

sprite.scale = plain(function(s, xs, ys, smooth, ...)
	if smooth == nil then
		smooth = true
	end
	return call_host("sprite_scale", s, xs, ys, smooth, ...)
end)

sprite.rotate = plain(function(s, angle, smooth, ...)
	if smooth == nil then
		smooth = true
	end
	return call_host("sprite_rotate", s, angle, smooth, ...)
end)

-- With only a target and a place, the whole source is drawn there.
local function area(fx, fy, fw, fh, target, x, y, alpha)
	if target == nil and x == nil and y == nil then
		return 0, 0, -1, -1, fx, fy, fw, fh
	end
	return fx, fy, fw, fh, target, x, y, alpha
end

sprite.draw = plain(function(s, ...)
	local fx, fy, fw, fh, target, x, y, alpha = area(...)
	return call_host("sprite_draw", s, fx, fy, fw, fh, target, x, y, alpha)
end)

-- copy and compose take no alpha of their own: the source is a copy with
-- that alpha, freed afterwards whatever the host answered or raised.
local function blit(name)
	return plain(function(s, ...)
		local fx, fy, fw, fh, target, x, y, alpha = area(...)
		if alpha == nil then
			return call_host(name, s, fx, fy, fw, fh, target, x, y)
		end
		local tmp = call_host("sprite_alpha", s, alpha)
		if tmp == nil then
			return nil
		end
		local r = pack(pcall(call_host, name, tmp, fx, fy, fw, fh, target, x, y))
		call_host("sprite_free", tmp)
		if not r[1] then
			error(r[2], 0)
		end
		return vorn.unpack(r, 2, r.n)
	end)
end

sprite.copy = blit("sprite_copy")
sprite.compose = blit("sprite_compose")

sprite.fill = plain(function(target, x, y, w, h, colour)
	if y == nil and w == nil and h == nil and colour == nil then
		return call_host("sprite_fill", target, 0, 0, -1, -1, x)
	end
	return call_host("sprite_fill", target, x, y, w, h, colour)
end)

sprite.font = plain(function(...)
	return call_host("font_load", ...)
end)

sprite.free_font = plain(function(...)
	return call_host("font_free", ...)
end)

sprite.font_scaled_size = plain(function(...)
	return call_host("font_scaled_size", ...)
end)

sprite.font_height = plain(function(f)
	local _, h = call_host("sprite_text_size", f)
	return h
end)

_G.sprite = sprite

-- The old global names of the picture functions, for games of the levels
-- that called them so.
vorn.module_start(function(load)
	if load or vorn.api_atleast(1, 7, 1) then
		return
	end
	for _, name in ipairs { "font_load", "font_free", "font_scaled_size", "sprite_alpha", "sprite_dup",
		"sprite_scale", "sprite_rotate", "sprite_text", "sprite_text_size", "sprite_draw", "sprite_copy",
		"sprite_compose", "sprite_fill", "sprite_pixel", "sprite_load", "sprite_free", "sprite_size",
		"sprites_free" } do
		_G[name] = host(name)
	end
end)

vorn.module_done(function()
	call_host("sprites_free")
end)

return sprite
