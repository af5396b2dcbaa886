/*
 * Fills a Lua state with the host's native functions, area by area, then publishes three player
 * settings as plain globals.
 */
#include "api/api.hpp"

#include "context/player.hpp"
#include "lua/binding.hpp"

namespace narvel::api {

namespace {

void register_host_globals(lua_State* L)
{
    // Needs the player context reachable from L. Lua receives copies, so a setting changed later
    // leaves its global stale until this runs again.
    const Settings& s = lua::player(L).settings;
    lua_pushboolean(L, s.debug);
    lua_setglobal(L, "DEBUG");
    lua::push(L, s.lang);
    lua_setglobal(L, "LANG");
    lua_pushboolean(L, s.standalone);
    lua_setglobal(L, "STANDALONE");
}

} // namespace

void register_all(lua_State* L)
{
    register_paths(L);
    register_random(L);
    register_clock_timer(L);
    register_clipboard(L);
    register_theme(L);
    register_encoded(L);
    register_misc(L);
    register_sound(L);
    register_sprites(L);
    register_pixels(L);
    register_input(L);
    register_text_primitives(L);
    register_host_globals(L);
}

} // namespace narvel::api
