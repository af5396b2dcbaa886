// Theme variables held by the host: narvel_theme_var(name) answers the text
// (nil for an unknown name), narvel_theme_var(name, value) sets it.
#include "api/api.hpp"
#include "engine/host_context.hpp"
#include "lua/binding.hpp"

namespace narvel::api {

namespace {

NARVEL_LUA_FUNCTION(theme_var)
{
    const char* name = luaL_checkstring(L, 1);
    ThemeVars& theme = lua::context(L).theme;
    if (lua_gettop(L) >= 2 && !lua_isnil(L, 2)) {
        luaL_checkany(L, 2);
        theme.set(name, lua::to_text(L, 2));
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
    lua::push(L, lua::context(L).theme.name());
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
