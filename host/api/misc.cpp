// Small host functions: table_get_maxn, the busy indicator and the switches
// that are only handed on to games.
#include "api/api.hpp"
#include "api/arguments.hpp"
#include "context/world.hpp"
#include "core/input_devices.hpp"
#include "lua/binding.hpp"

namespace narvel::api {

namespace {

// table_get_maxn(t): the largest positive numeric key, 0 if none.
NARVEL_LUA_FUNCTION(table_get_maxn)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Number maxn = 0;
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER) {
            lua_Number k = lua_tonumber(L, -1);
            if (k > maxn)
                maxn = k;
        }
    }
    lua_pushnumber(L, maxn);
#if LUA_VERSION_NUM >= 503
    if (maxn == static_cast<lua_Number>(static_cast<lua_Integer>(maxn))) {
        lua_pop(L, 1);
        lua_pushinteger(L, static_cast<lua_Integer>(maxn));
    }
#endif
    return 1;
}

// narvel_busy(flag): true while a save is written.
NARVEL_LUA_FUNCTION(busy)
{
    lua::world(L).busy = lua_toboolean(L, 1);
    return 0;
}

// A switch: sets it when given, answers the value before.
int switch_value(lua_State* L, bool& value)
{
    drop_receiver(L);
    bool before = value;
    if (!lua_isnone(L, 1))
        value = lua_toboolean(L, 1);
    lua_pushboolean(L, before);
    return 1;
}

NARVEL_LUA_FUNCTION(wait_use) { return switch_value(L, lua::world(L).devices().wait_use); }
NARVEL_LUA_FUNCTION(grab_events) { return switch_value(L, lua::world(L).devices().grab_events); }

const luaL_Reg functions[] = {
    {"table_get_maxn", table_get_maxn},  {"narvel_busy", busy}, {"narvel_wait_use", wait_use},
    {"narvel_grab_events", grab_events}, {nullptr, nullptr},
};

} // namespace

void register_misc(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
