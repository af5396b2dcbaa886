-- vorn2 host entry: the standard objects, the `game` object, the old global
-- names each interface level keeps, the globals that are members of the
-- namespace, and last the interface level "1.1.6" for a game that gives no
-- version directive.

local vorn = vorn
local err = vorn.err

vorn.objects.null = vorn.obj { nam = "null", system_type = true }

vorn.objects.pl = function()
	return vorn.player { nam = "Incognito", where = "main", obj = {} }
end

vorn.objects.main = function()
	return vorn.room { nam = "main", dsc = "No main room defined." }
end

game = vorn.make_game()

-- An old name that now raises, telling the author the name to use.
local function gone(old, new)
	return function()
		err("Please, use '" .. new .. "' instead of '" .. old .. "'.")
	end
end

local function set_absent(name, v)
	if rawget(_G, name) == nil then
		_G[name] = v
	end
end

-- The old names of the interface level in force, installed once for the life
-- of the runtime, at the game's first initialisation.
function vorn.compat_names()
	if vorn.compat_done then
		return
	end
	vorn.compat_done = true
	if not vorn.api_atleast(1, 6, 0) then
		set_absent("go", function(...) return vorn.walk(...) end)
		set_absent("goin", function(...) return vorn.walkin(...) end)
		set_absent("goout", function(...) return vorn.walkout(...) end)
		set_absent("goback", function(...) return vorn.walkback(...) end)
		if vorn.goto_is_name then
			set_absent("goto", function(...) return vorn.walk(...) end)
		end
	end
	if not vorn.api_atleast(1, 7, 1) then
		set_absent("goin", gone("goin", "walkin"))
		set_absent("goout", gone("goout", "walkout"))
		set_absent("goback", gone("goback", "walkback"))
		if vorn.goto_is_name then
			set_absent("goto", gone("goto", "walk"))
		end
		get_savepath = rawget(_G, "narvel_savepath")
		get_gamepath = rawget(_G, "narvel_gamepath")
		get_vornpath = rawget(_G, "narvel_vornpath")
		get_gamespath = rawget(_G, "narvel_gamespath")
		menu_toggle = narvel_menu_toggle
		readdir = rawget(_G, "narvel_readdir")
		for _, name in ipairs { "call", "call_bool", "call_value", "get_title", "get_picture",
			"get_inv", "get_ways", "get_autosave", "fmt", "obj_tag", "module_init", "player_inv",
			"dialog_enter" } do
			_G[name] = vorn[name]
		end
	end
	if not vorn.api_atleast(1, 4, 5) then
		vorn.xref = function(...)
			return xref(...)
		end
		for _, name in ipairs { "cctx", "callpush", "callpop", "clearargs", "savemembers", "savevar", "clearvar" } do
			_G[name] = vorn[name]
		end
	end
end

for _, name in ipairs { "player_moved", "gamefile", "time" } do
	if rawget(_G, name) == nil then
		_G[name] = function(...)
			return vorn[name](...)
		end
	end
end

vorn.version_directive("1.1.6")
