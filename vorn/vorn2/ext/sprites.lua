-- The vorn2 host bridge's picture and device functions: the host's sprite,
-- font, mouse, finger and clock functions as members of `vorn` (so of
-- `narvel`), the busy indicator in place of the core's empty one, and the
-- globals that games of every level call by name. The modules "sprites",
-- "pixels" and "theme" build on what is set here.
--
-- Members of `vorn`: font_load, font_free, font_scaled_size, sprite_alpha,
-- sprite_dup, sprite_scale, sprite_rotate, sprite_text, sprite_text_size,
-- sprite_draw, sprite_copy, sprite_compose, sprite_fill, sprite_pixel,
-- sprite_load, sprite_free, sprite_size, sprite_colorkey, sprite_pixels,
-- sprites_free, theme_var, theme_name, ticks, mouse_pos, mouse_show,
-- finger_pos, mouse_filter, busy.
-- Globals: mouse_pos, mouse_filter, get_ticks; below level 1.7.1, set when
-- the game first starts: vorn_busy, theme_var, theme_name, get_themespath.
local vorn = vorn
local rawget = rawget

local function host(name)
	return rawget(_G, "narvel_" .. name)
end

vorn.host_picture_functions = {
	"font_load", "font_free", "font_scaled_size", "sprites_free",
	"sprite_alpha", "sprite_dup", "sprite_scale", "sprite_rotate", "sprite_text",
	"sprite_text_size", "sprite_draw", "sprite_copy", "sprite_compose", "sprite_fill",
	"sprite_pixel", "sprite_load", "sprite_free", "sprite_size", "sprite_colorkey",
	"sprite_pixels",
}

for _, name in ipairs(vorn.host_picture_functions) do
	vorn[name] = host(name)
end

for _, name in ipairs { "theme_var", "theme_name", "ticks", "mouse_pos", "mouse_show", "finger_pos",
	"mouse_filter" } do
	vorn[name] = host(name)
end

if host("busy") then
	vorn.busy = host("busy")
end

mouse_pos = vorn.mouse_pos
mouse_filter = vorn.mouse_filter
get_ticks = vorn.ticks

vorn.module_start(function(load)
	if load or vorn.api_atleast(1, 7, 1) then
		return
	end
	vorn_busy = host("busy")
	theme_var = host("theme_var")
	theme_name = host("theme_name")
	get_themespath = host("themespath")
end)
