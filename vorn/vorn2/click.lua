-- Mouse clicks for a vorn2 game. A click on the scene picture becomes the
-- command "click true,1,PX,PY", which calls `click` of the current room,
-- else of the game, with the position. The switches of the object `click`
-- (saved with the game, all false at first) widen what is reported:
-- `bg` clicks anywhere, with their screen position; `press` releases too,
-- and the handler gets the pressed flag first; `button` every button, and
-- the handler gets the button. With a screen position the handler gets x,
-- y and then the picture position; without, the picture position as x, y.
local vorn = vorn
local type, tostring, tonumber, rawget = type, tostring, tonumber, rawget
local common = require "input_common"
require "theme"

local SWITCHES = { "bg", "press", "button" }

local function save(self, name, h)
	for _, k in ipairs(SWITCHES) do
		h:write("click[" .. vorn.quote(k) .. "] = " .. (vorn.tostring(self[k]) or "nil") .. ";\n")
	end
end

click = vorn.obj {
	nam = "click",
	system_type = true,
	bg = false,
	press = false,
	button = false,
	save = save,
}
local click = click

local function direct_mode()
	local get = type(theme) == "table" and theme.get or vorn.theme_var or rawget(_G, "narvel_theme_var")
	if type(get) ~= "function" then
		return false
	end
	return get("scr.gfx.mode") == "direct"
end

common.on_input("click", function(previous, press, button, x, y, px, py)
	local text = common.text
	if (press == true or click.press) and (tonumber(button) == 1 or click.button) then
		local out = "click " .. tostring(press) .. "," .. text(button)
		local placed = false
		if (click.bg or direct_mode()) and x ~= nil and y ~= nil then
			out = out .. "," .. text(x) .. "," .. text(y)
			placed = true
		end
		if px ~= nil and py ~= nil then
			out = out .. "," .. text(px) .. "," .. text(py)
			placed = true
		end
		if placed then
			return out
		end
	end
	return previous(press, button, x, y, px, py)
end)

common.on_word("click", function(press, button, x, y, px, py)
	local n = common.number
	x, y, px, py = n(x), n(y), n(px), n(py)
	press, button = common.pressed(press), n(button)
	if click.press and click.button then
		return common.to_scene("click", press, button, x, y, px, py)
	elseif click.press then
		return common.to_scene("click", press, x, y, px, py)
	elseif click.button then
		return common.to_scene("click", button, x, y, px, py)
	end
	return common.to_scene("click", x, y, px, py)
end)

return click
