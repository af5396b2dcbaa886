-- luacheck settings for the runtimes (run by the ctest "structure/runtime_globals", see
-- tests/structure/CMakeLists.txt). Only the global variable checks are on: a name the
-- runtime reads or writes as a global without meaning to is a fault (games get
-- the strict-globals guard; the runtime's own files get this check instead).
-- Everything else about style is left to the files' authors.
std = "max" -- every file runs on LuaJIT, Lua 5.1 and Lua 5.4
only = { "111", "112", "113" } -- setting, mutating and reading an undefined global

-- What the host defines before the boot script runs (docs/host.md).
local host = {
	"DEBUG", "LANG", "STANDALONE", "doencfile", "narvel_busy", "narvel_clipboard",
	"narvel_clipboard_get", "narvel_compile", "narvel_direct", "narvel_exepath", "narvel_finger_pos",
	"narvel_font_free", "narvel_font_load", "narvel_font_scaled_size", "narvel_gamepath",
	"narvel_gamespath", "narvel_grab_events", "narvel_is_sound", "narvel_mouse_filter",
	"narvel_mouse_pos", "narvel_mouse_show", "narvel_music_callback", "narvel_noise1",
	"narvel_noise2", "narvel_noise3", "narvel_noise4", "narvel_random", "narvel_readdir",
	"narvel_realpath", "narvel_render_callback", "narvel_savepath", "narvel_screen_size",
	"narvel_sound", "narvel_sound_channel", "narvel_sound_free", "narvel_sound_load",
	"narvel_sound_load_mem", "narvel_sound_panning", "narvel_sound_volume", "narvel_sounds_free",
	"narvel_sprite_alpha", "narvel_sprite_colorkey", "narvel_sprite_compose", "narvel_sprite_copy",
	"narvel_sprite_draw", "narvel_sprite_dup", "narvel_sprite_fill", "narvel_sprite_free",
	"narvel_sprite_load", "narvel_sprite_pixel", "narvel_sprite_pixels", "narvel_sprite_rotate",
	"narvel_sprite_scale", "narvel_sprite_size", "narvel_sprite_text", "narvel_sprite_text_size",
	"narvel_sprites_free", "narvel_srandom", "narvel_text_find_unescaped",
	"narvel_text_for_each_xref", "narvel_text_for_each_xref_outer", "narvel_text_hide_refs",
	"narvel_text_layout", "narvel_text_top_level", "narvel_theme_name", "narvel_theme_var",
	"narvel_themespath", "narvel_ticks", "narvel_timer", "narvel_vornpath", "narvel_wait_use",
	"narvel_watchdog_recover", "table_get_maxn",
}

-- vorn3 keeps its interface in the namespace table; its only globals are the
-- namespace itself and the luapassing module's declared flag.
files["vorn/vorn3"] = {
	read_globals = host,
	globals = { "vorn", "statsInitDone" },
}

-- vorn2's interface is made of globals by design: the constructors, the world
-- verbs, the kind tests, the markup helpers, the step flags, the modules'
-- objects, and the game's own entry points that the runtime calls.
files["vorn/vorn2"] = {
	read_globals = host,
	globals = {
		"ACTION_TEXT", "MENU_TAG_ID", "NEED_SCENE", "PLAYER_MOVED", "RAW_TEXT", "_phr", "act_menu",
		"allocator", "autosave", "back", "change_pl", "click", "dbg_choose_location",
		"dbg_choose_object", "dbg_disp_obj", "dbg_drop_object", "dbg_dump_globals", "dbg_dump_obj",
		"dbg_dump_object", "dbg_execute_cmd", "dbg_exit", "dbg_list_inv", "dbg_list_objects",
		"debug_dlg", "debug_tool", "delete", "delete_snapshot", "disable", "disable_all", "disabled",
		"dlg", "drop", "dropf", "dropto", "enable", "enable_all", "exist", "finger", "for_each",
		"for_each_codeblock", "for_each_list", "for_each_object", "for_each_player", "for_each_room",
		"for_everything", "format", "from", "game", "get_gamepath", "get_gamespath", "get_savepath",
		"get_themespath", "get_ticks", "get_vornpath", "global", "have", "here", "hook_keys", "iface",
		"init", "inp", "input", "inv", "isCode", "isDialog", "isDisabled", "isEnableAutosave",
		"isEnableSave", "isForSave", "isForcedsc", "isList", "isMenu", "isObject", "isPhrase",
		"isPlayer", "isRemoved", "isRoom", "isSceneUse", "isSnapshot", "isStatus", "isVobject",
		"isVroom", "isXaction", "lifeoff", "lifeon", "list", "live", "make_snapshot", "me", "menu",
		"menu_toggle", "mouse_filter", "mouse_pos", "move", "movef", "moveto", "nameof", "narvel",
		"narvel_menu_toggle", "narvel_version", "new", "obj", "obj_menu", "objs", "p", "path", "phr",
		"phrase", "pl", "place", "placef", "placeto", "player", "pon", "purge", "put", "putf", "putto",
		"readdir", "remove", "replace", "restore_snapshot", "room", "seen", "set_timer", "start", "stat",
		"statsAPI", "statsInitDone", "take", "takef", "taken", "taketo", "theme", "theme_name",
		"theme_var", "txtb", "txtem", "txtnb", "txtnm", "txttab", "txtu", "txty", "unhook_keys",
		"use_menu", "var", "visited", "visits", "vobj", "vorn", "vorn_busy", "vorn_version", "vroom",
		"vway", "walk", "walkback", "walkin", "walkout", "ways", "where", "wroom", "xact", "xdsc",
		"xref", "xroom", "xwalk",
	},
}

files["host/boot"] = { read_globals = host }
