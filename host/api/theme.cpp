// Theme variables held by the host: narvel_theme_var(name) answers the text
// (nil for an unknown name), narvel_theme_var(name, value) sets it.
#include "api/api.hpp"
#include "api/arguments.hpp"
#include "context/world.hpp"
#include "core/sprite_store.hpp"
#include "lua/binding.hpp"

#include <cstdlib>

namespace narvel::api {

namespace {

int theme_number(const ThemeVars& theme, const char* name, int fallback)
{
    auto v = theme.get(name);
    return v ? std::atoi(v->c_str()) : fallback;
}

// The screen sprite follows the theme's screen size.
void follow_screen_size(WorldContext& host, const std::string& name)
{
    if (name != "scr.w" && name != "scr.h")
        return;
    int w = theme_number(host.theme, "scr.w", 800), h = theme_number(host.theme, "scr.h", 600);
    if (w > 0 && h > 0)
        host.sprites().resize_screen(w, h);
}

NARVEL_LUA_FUNCTION(theme_var)
{
    drop_receiver(L);
    const char* name = luaL_checkstring(L, 1);
    WorldContext& host = lua::world(L);
    ThemeVars& theme = host.theme;
    if (lua_gettop(L) >= 2 && !lua_isnil(L, 2)) {
        theme.set(name, lua::to_text(L, 2));
        follow_screen_size(host, name);
        return 0;
    }
    auto value = theme.get(name);
    if (value)
        lua::push(L, *value);
    else
        lua_pushnil(L);
    return 1;
}

NARVEL_LUA_FUNCTION(theme_name)
{
    lua::push(L, lua::world(L).theme.name());
    return 1;
}

const luaL_Reg functions[] = {
    {"narvel_theme_var", theme_var},
    {"narvel_theme_name", theme_name},
    {nullptr, nullptr},
};

} // namespace

void register_theme(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
