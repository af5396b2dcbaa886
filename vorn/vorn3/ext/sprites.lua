-- Sprites, fonts, pixel buffers and the theme: objects with methods over the
-- host's picture functions. The host draws; this file only keeps handles
-- alive, frees them when collected, and remembers theme changes.
--
-- `@sprite`: new, fnt, scr, direct, font_scaled_size, render_callback.
-- `@pixels`: new, fnt. `@theme`: set, reset, restore, get, name, and the
-- groups win, inv, menu, gfx, snd, scr; its fields vars and reset_vars are
-- saved with the game. Members of `@narvel` made here: the host's theme,
-- font, sprite, mouse, finger, noise, render and direct functions.
local std = vorn

local narvel = std.ref '@narvel'

local function host(name)
	return rawget(_G, 'narvel_' .. name)
end

-- Drops a leading receiver so that both call forms agree.
local function args(receiver, ...)
	if select('#', ...) > 0 and (...) == receiver then
		return select(2, ...)
	end
	return ...
end

local HOST_FUNCTIONS = {
	'theme_var', 'theme_name', 'screen_size', 'ticks', 'font_load', 'font_free',
	'font_scaled_size', 'sprites_free', 'mouse_pos', 'mouse_show', 'mouse_filter',
	'finger_pos', 'noise1', 'noise2', 'noise3', 'noise4', 'render_callback', 'direct',
}
local SPRITE_FUNCTIONS = {
	'alpha', 'dup', 'scale', 'rotate', 'text', 'text_size', 'draw', 'copy', 'compose',
	'fill', 'pixel', 'load', 'free', 'size', 'colorkey', 'pixels',
}

for _, name in ipairs(HOST_FUNCTIONS) do narvel[name] = host(name) end
for _, name in ipairs(SPRITE_FUNCTIONS) do
	narvel['sprite_' .. name] = host('sprite_' .. name)
end
if host 'busy' then std.busy = host 'busy' end

------------------------------------------------------------------------
-- Handles freed by the host when their object is collected

local handle_object = require 'host_handles'

local function handle_of(v)
	if type(v) == 'table' and v.handle then return v.handle end
	return v
end

------------------------------------------------------------------------
-- Sprite objects

local spr = {}
spr.__tostring = function(s) return s.handle end
-- Nothing of a picture goes into a saved game.
function spr.__save() end

local function sprite_object(handle)
	if type(handle) ~= 'string' then
		std.err('Wrong argument to spr:new(): ' .. std.tostr(handle), 3)
	end
	return handle_object(spr, handle, host 'sprite_free')
end

local function maybe_sprite(handle)
	if handle == nil then return end
	return sprite_object(handle)
end

function spr.alpha(s, alpha, ...)
	return maybe_sprite(host 'sprite_alpha'(s.handle, alpha, ...))
end

function spr.colorkey(s, colour, ...)
	host 'sprite_colorkey'(s.handle, colour, ...)
	return s
end

function spr.dup(s)
	return maybe_sprite(host 'sprite_dup'(s.handle))
end

function spr.scale(s, xs, ys, smooth)
	if smooth == nil then smooth = true end
	return maybe_sprite(host 'sprite_scale'(s.handle, xs, ys, smooth))
end

function spr.rotate(s, angle, smooth)
	if smooth == nil then smooth = true end
	return maybe_sprite(host 'sprite_rotate'(s.handle, angle, smooth))
end

function spr.size(s)
	return host 'sprite_size'(s.handle)
end

-- With only a target and a place the whole source is drawn.
local function blit(fn, with_alpha)
	return function(src, fx, fy, fw, fh, target, x, y, alpha)
		if target == nil then
			target, x, y, alpha = fx, fy, fw, fh
			fx, fy, fw, fh = 0, 0, -1, -1
		end
		if with_alpha then
			host(fn)(handle_of(src), fx, fy, fw, fh, handle_of(target), x, y, alpha)
		else
			host(fn)(handle_of(src), fx, fy, fw, fh, handle_of(target), x, y)
		end
		return target
	end
end

spr.draw = blit('sprite_draw', true)
spr.copy = blit('sprite_copy', false)
spr.compose = blit('sprite_compose', false)

function spr.fill(s, x, y, w, h, colour)
	if y == nil then
		x, y, w, h, colour = 0, 0, -1, -1, x
	end
	host 'sprite_fill'(s.handle, x, y, w, h, colour)
	return s
end

function spr.pixel(s, x, y, colour, alpha)
	if colour == nil then return host 'sprite_pixel'(s.handle, x, y) end
	host 'sprite_pixel'(s.handle, x, y, colour, alpha)
	return s
end

-- The screen is drawn on, never freed.
local screen = setmetatable({ handle = 'screen' }, { __index = spr, __tostring = spr.__tostring })

------------------------------------------------------------------------
-- Font objects

local fnt = {}
fnt.__tostring = function(f) return f.handle end
function fnt.__save() end

local function font_object(handle)
	if type(handle) ~= 'string' then
		std.err('Wrong argument to fnt:new(): ' .. std.tostr(handle), 3)
	end
	return handle_object(fnt, handle, host 'font_free')
end

function fnt.text(f, text, colour, style, ...)
	return maybe_sprite(host 'sprite_text'(f.handle, text, colour, style, ...))
end

function fnt.size(f, text)
	return host 'sprite_text_size'(f.handle, text)
end

function fnt.height(f, text)
	local _, h = fnt.size(f, text or '')
	return h
end

------------------------------------------------------------------------
-- `@sprite`

local render_callback_fn

local sprite
sprite = std.obj {
	nam = '@sprite',
	new = function(...)
		local name, h = args(sprite, ...)
		if type(name) == 'number' and type(h) == 'number' then
			local blank = 'blank:' .. math.floor(name) .. 'x' .. math.floor(h)
			name = blank
			h = nil
			local handle = host 'sprite_load'(blank)
			if not handle then std.err('Can not load sprite: ' .. blank, 2) end
			return sprite_object(handle)
		end
		local handle = host 'sprite_load'(args(sprite, ...))
		if not handle then std.err('Can not load sprite: ' .. std.tostr(name), 2) end
		return sprite_object(handle)
	end,
	fnt = function(...)
		local name, size = args(sprite, ...)
		if type(size) ~= 'number' then
			std.err('No font size specified in sprite:fnt().', 2)
		end
		local handle = host 'font_load'(args(sprite, ...))
		if not handle then std.err('Can not load font: ' .. std.tostr(name), 2) end
		return font_object(handle)
	end,
	scr = function() return screen end,
	direct = function(...) return host 'direct'(args(sprite, ...)) end,
	font_scaled_size = function(...) return host 'font_scaled_size'(args(sprite, ...)) end,
	render_callback = function(...)
		local fn = args(sprite, ...)
		local prev = render_callback_fn
		render_callback_fn = fn
		if host 'render_callback' then host 'render_callback'(fn) end
		return prev
	end,
}

------------------------------------------------------------------------
-- Pixel buffers: the host's values, falling back to these methods.

local pxl = {}

function pxl.dup(p)
	local copy = host 'sprite_pixels'(p:size())
	p:copy(copy)
	return copy
end

function pxl.sprite(p)
	return maybe_sprite(host 'sprite_load'(p))
end

local function pixels_blit(fn, with_alpha)
	local draw = blit(fn, with_alpha)
	return function(p, ...) return draw({ handle = p }, ...) end
end

pxl.draw_spr = pixels_blit('sprite_draw', true)
pxl.copy_spr = pixels_blit('sprite_copy', false)
pxl.compose_spr = pixels_blit('sprite_compose', false)

function pxl.scale(p, ...) return p:new_scaled(...) end
function pxl.rotate(p, ...) return p:new_rotated(...) end

local function polygon(line)
	return function(p, points, ...)
		if type(points) ~= 'table' then
			std.err('Wrong argument to :poly()', 2)
		end
		if #points < 4 then return end
		local n = #points - #points % 2
		for i = 1, n, 2 do
			local j = i + 2 > n and 1 or i + 2
			p[line](p, points[i], points[i + 1], points[j], points[j + 1], ...)
		end
	end
end

pxl.poly = polygon 'line'
pxl.polyAA = polygon 'lineAA'

local extended = setmetatable({}, { __mode = 'k' })

-- The host's own methods win; what it lacks comes from pxl.
local function extend(buffer)
	local mt = getmetatable(buffer)
	if type(mt) ~= 'table' or extended[mt] then return end
	extended[mt] = true
	local own = mt.__index
	if type(own) == 'table' then
		local inner = getmetatable(own)
		if not inner then setmetatable(own, { __index = pxl }) end
	elseif own == nil then
		mt.__index = pxl
	else
		mt.__index = function(b, k)
			local v = own(b, k)
			if v == nil then v = pxl[k] end
			return v
		end
	end
end

local function pixel_buffer(v)
	if type(v) ~= 'userdata' then return end
	extend(v)
	return v
end

-- All buffers share the host's metatable: extended now, the buffers a game
-- gets from the host directly fall back to pxl as well.
if host 'sprite_pixels' then pixel_buffer(host 'sprite_pixels'(0, 0)) end

local pixel_font = {}
pixel_font.__tostring = function(f) return f.handle end
function pixel_font.__save() end
function pixel_font.text(f, ...)
	local s = host 'sprite_text'(f.handle, ...)
	if not s then return end
	-- the pixels are copied; no object owns the sprite, so it is freed here
	local p = host 'sprite_pixels'(s)
	host 'sprite_free'(s)
	return pixel_buffer(p)
end

local pixels
pixels = std.obj {
	nam = '@pixels',
	new = function(...)
		local a = args(pixels, ...)
		if select('#', args(pixels, ...)) == 1 then
			return pixel_buffer(host 'sprite_pixels'(handle_of(a)))
		end
		return pixel_buffer(host 'sprite_pixels'(args(pixels, ...)))
	end,
	fnt = function(...)
		local name, size = args(pixels, ...)
		if type(size) ~= 'number' then std.err('No font size specified.', 2) end
		local handle = host 'font_load'(name, -size, select(3, args(pixels, ...)))
		if not handle then std.err('Can not load font: ' .. std.tostr(name), 2) end
		return handle_object(pixel_font, handle, host 'font_free')
	end,
}

------------------------------------------------------------------------
-- `@theme`

local theme

local function theme_set(name, value)
	if type(name) ~= 'string' or value == nil then
		std.err('Wrong parameter to theme.set', 3)
	end
	value = std.tostr(value)
	if theme.reset_vars[name] == nil then
		theme.reset_vars[name] = host 'theme_var'(name)
	end
	host 'theme_var'(name, value)
	theme.vars[name] = value
end

local function theme_reset(name)
	if type(name) ~= 'string' then std.err('Wrong parameter to theme.reset', 3) end
	local old = theme.reset_vars[name]
	if old == nil then return end
	host 'theme_var'(name, old)
	theme.vars[name] = nil
	theme.reset_vars[name] = nil
end

local function theme_restore(name)
	if type(name) ~= 'string' then std.err('Wrong parameter to theme.restore', 3) end
	local v = theme.vars[name]
	if v ~= nil then host 'theme_var'(name, v) end
end

-- A setter of several variables; the group table may come first (a:b()).
local function setter(group, names)
	return function(...)
		local values = { args(group, ...) }
		for i, name in ipairs(names) do theme_set(name, values[i]) end
	end
end

local function resetter(...)
	local names = {}
	for _, list in ipairs { ... } do
		for _, name in ipairs(list) do names[#names + 1] = name end
	end
	return function()
		for _, name in ipairs(names) do theme_reset(name) end
	end
end

local function prefixed(prefix, names)
	local out = {}
	for i, n in ipairs(names) do out[i] = prefix .. n end
	return out
end

local GEOM = { 'x', 'y', 'w', 'h' }
local COLOR = { 'col.fg', 'col.link', 'col.alink' }
local FONT = { 'fnt.name', 'fnt.size', 'fnt.height' }

local function gfx_group(p)
	local g = {}
	local up = { p .. 'gfx.up', p .. 'up.x', p .. 'up.y' }
	local down = { p .. 'gfx.down', p .. 'down.x', p .. 'down.y' }
	g.up = setter(g, up)
	g.down = setter(g, down)
	g.reset = resetter(up, down)
	return g
end

local function window_group(p)
	local g = { gfx = gfx_group(p) }
	local geom, color, font = prefixed(p, GEOM), prefixed(p, COLOR), prefixed(p, FONT)
	g.geom = setter(g, geom)
	g.color = setter(g, color)
	g.font = setter(g, font)
	g.reset = resetter(geom, color, font)
	return g, geom, color, font
end

local win = window_group 'win.'
local inv, inv_geom, inv_color, inv_font = window_group 'inv.'
inv.mode = setter(inv, { 'inv.mode' })
inv.reset = resetter(inv_geom, inv_color, inv_font, { 'inv.mode' })

local menu = { gfx = {} }
do
	local bw = { 'menu.bw' }
	local color = { 'menu.col.fg', 'menu.col.bg', 'menu.col.alpha', 'menu.col.link', 'menu.col.alink' }
	local font = prefixed('menu.', FONT)
	local button = { 'menu.gfx.button', 'menu.button.x', 'menu.button.y' }
	menu.bw = setter(menu, bw)
	menu.color = setter(menu, color)
	menu.font = setter(menu, font)
	menu.reset = resetter(bw, color, font)
	menu.gfx.button = setter(menu.gfx, button)
	menu.gfx.reset = resetter(button)
end

local gfx = {}
do
	local cursor = { 'scr.gfx.cursor.normal', 'scr.gfx.cursor.use', 'scr.gfx.cursor.x', 'scr.gfx.cursor.y' }
	gfx.cursor = setter(gfx, cursor)
	gfx.mode = setter(gfx, { 'scr.gfx.mode' })
	gfx.pad = setter(gfx, { 'scr.gfx.pad' })
	gfx.bg = setter(gfx, { 'scr.gfx.bg' })
	gfx.reset = resetter(cursor, { 'scr.gfx.mode', 'scr.gfx.pad', 'scr.gfx.bg' })
end

local snd = {}
snd.click = setter(snd, { 'snd.click' })
snd.reset = resetter { 'snd.click' }

local scr = {}
function scr.w() return std.tonum(host 'theme_var' 'scr.w') end
function scr.h() return std.tonum(host 'theme_var' 'scr.h') end

theme = std.obj {
	nam = '@theme',
	vars = {},
	reset_vars = {},
	-- plain fields: functions, never saved
	{ win = win, inv = inv, menu = menu, gfx = gfx, snd = snd, scr = scr },
	set = function(...) return theme_set(args(theme, ...)) end,
	reset = function(...) return theme_reset(args(theme, ...)) end,
	restore = function(...) return theme_restore(args(theme, ...)) end,
	-- only the name goes on: a second value would make the host set the variable
	get = function(...) return host 'theme_var'((args(theme, ...))) end,
	name = function() return host 'theme_name'() end,
}

------------------------------------------------------------------------
-- Hooks

local previous_seed = 1980 + 1978

std.mod_init(function()
	local ticks = host 'ticks'
	local seed = os.time() + previous_seed + (ticks and ticks() or 0)
	previous_seed = seed
	std.rnd_seed(seed)
end)

std.mod_done(function()
	render_callback_fn = nil
	if host 'render_callback' then host 'render_callback'() end
end)
