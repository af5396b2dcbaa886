-- The table `theme`: the host's named display variables, changed by the game
-- and put back on request.
--
--   theme.set(name, value)   sets the host's variable (nothing unless both are given)
--   theme.reset(name, ...)   gives each named variable back the host's value
--                            from before the game first set it
--   theme.get(name), theme.name()   the host's variable and theme name
--   the groups: win, inv (geom, color, font, reset; inv.mode; gfx.up,
--   gfx.down, gfx.reset), menu (bw, color, font, reset; gfx.button,
--   gfx.reset), gfx (cursor, mode, pad, bg, reset), snd (click, reset)
--
-- `vars` holds what the game set (name -> text), `reset_vars` the host's
-- values from before. When the host plays the game's own theme (named "."),
-- a saved game carries the variables set, as theme.set lines.
local vorn = vorn
local type, select, tostring, ipairs, pairs, rawget = type, select, tostring, ipairs, pairs, rawget

-- Looked up at each call: the host's, or a game's stand-in for tests.
local function host(name)
	return rawget(_G, "narvel_" .. name)
end

local function host_var(...)
	local f = host("theme_var")
	if f then
		return f(...)
	end
end

local theme = { nam = "theme", object_type = true, system_type = true, vars = {}, reset_vars = {} }

-- Drops a leading table (theme, or the group), so that a.f(x) and a:f(x) agree.
local function plain(owner, f)
	return function(...)
		if select("#", ...) > 0 and (...) == owner then
			return f(select(2, ...))
		end
		return f(...)
	end
end

local function set(name, value)
	if name == nil or value == nil then
		return
	end
	name = tostring(name)
	local text = tostring(value)
	if theme.vars[name] == nil and theme.reset_vars[name] == nil then
		theme.reset_vars[name] = host_var(name)
	end
	host_var(name, text)
	theme.vars[name] = text
end

local function reset_one(name)
	if name == nil then
		return
	end
	name = tostring(name)
	local old = theme.reset_vars[name]
	if old == nil then
		return
	end
	host_var(name, old)
	theme.vars[name] = nil
	theme.reset_vars[name] = nil
end

local function reset(...)
	for i = 1, select("#", ...) do
		reset_one((select(i, ...)))
	end
end

theme.set = plain(theme, set)
theme.reset = plain(theme, reset)
theme.get = plain(theme, function(...)
	return host_var(...)
end)
theme.name = plain(theme, function(...)
	local f = host("theme_name")
	if f then
		return f(...)
	end
end)

-- A setter of several variables in order; values not given are skipped.
local function setter(group, names)
	return plain(group, function(...)
		local values = { ... }
		for i, name in ipairs(names) do
			set(name, values[i])
		end
	end)
end

local function resetter(group, ...)
	local names = {}
	for _, list in ipairs { ... } do
		for _, name in ipairs(list) do
			names[#names + 1] = name
		end
	end
	return plain(group, function()
		reset(vorn.unpack(names))
	end)
end

local function prefixed(prefix, names)
	local out = {}
	for i, n in ipairs(names) do
		out[i] = prefix .. n
	end
	return out
end

local GEOM = { "x", "y", "w", "h" }
local COLOR = { "col.fg", "col.link", "col.alink" }
local FONT = { "fnt.name", "fnt.size", "fnt.height" }

local function gfx_group(p)
	local g = {}
	local up = { p .. "gfx.up", p .. "up.x", p .. "up.y" }
	local down = { p .. "gfx.down", p .. "down.x", p .. "down.y" }
	g.up = setter(g, up)
	g.down = setter(g, down)
	g.reset = resetter(g, up, down)
	return g
end

local function window_group(p)
	local g = { gfx = gfx_group(p) }
	local geom, color, font = prefixed(p, GEOM), prefixed(p, COLOR), prefixed(p, FONT)
	g.geom = setter(g, geom)
	g.color = setter(g, color)
	g.font = setter(g, font)
	g.reset = resetter(g, geom, color, font)
	return g, geom, color, font
end

theme.win = window_group("win.")

do
	local inv, geom, color, font = window_group("inv.")
	inv.mode = setter(inv, { "inv.mode" })
	inv.reset = resetter(inv, geom, color, font, { "inv.mode" })
	theme.inv = inv
end

do
	local menu = { gfx = {} }
	local bw = { "menu.bw" }
	local color = { "menu.col.fg", "menu.col.bg", "menu.col.alpha", "menu.col.link", "menu.col.alink" }
	local font = prefixed("menu.", FONT)
	local button = { "menu.gfx.button", "menu.button.x", "menu.button.y" }
	menu.bw = setter(menu, bw)
	menu.color = setter(menu, color)
	menu.font = setter(menu, font)
	menu.reset = resetter(menu, bw, color, font)
	menu.gfx.button = setter(menu.gfx, button)
	menu.gfx.reset = resetter(menu.gfx, button)
	theme.menu = menu
end

do
	local gfx = {}
	local cursor = { "scr.gfx.cursor.normal", "scr.gfx.cursor.use", "scr.gfx.cursor.x", "scr.gfx.cursor.y" }
	gfx.cursor = setter(gfx, cursor)
	gfx.mode = setter(gfx, { "scr.gfx.mode" })
	gfx.pad = setter(gfx, { "scr.gfx.pad" })
	gfx.bg = setter(gfx, { "scr.gfx.bg" })
	gfx.reset = resetter(gfx, cursor, { "scr.gfx.mode", "scr.gfx.pad", "scr.gfx.bg" })
	theme.gfx = gfx
end

do
	local snd = {}
	snd.click = setter(snd, { "snd.click" })
	snd.reset = resetter(snd, { "snd.click" })
	theme.snd = snd
end

-- Under the game's own theme a saved game sets the variables again when it
-- is loaded; under any other the player's theme stands.
function theme.save(self, name, h)
	if h == nil or theme.name() ~= "." then
		return
	end
	local names = {}
	for k in pairs(theme.vars) do
		names[#names + 1] = k
	end
	table.sort(names)
	for _, k in ipairs(names) do
		h:write("theme.set(", vorn.quote(k), ", ", vorn.quote(theme.vars[k]), ");\n")
	end
end

_G.theme = theme

return theme
