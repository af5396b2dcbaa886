// Argument handling shared by the areas whose functions the runtime calls both
// as methods of `narvel` and as plain globals.
#pragma once

#include "lua/lua.hpp"

#include <cmath>
#include <limits>

namespace narvel::api {

// Accepts calls as methods of `narvel` as well as plain calls.
inline void drop_receiver(lua_State* L)
{
    if (lua_istable(L, 1))
        lua_remove(L, 1);
}

// A number argument rounded down, or fallback when it is no number (NaN
// included). Beyond the range of int it saturates: the plain cast would be
// undefined there.
inline int whole(lua_State* L, int idx, int fallback = 0)
{
    if (!lua_isnumber(L, idx))
        return fallback;
    double v = std::floor(static_cast<double>(lua_tonumber(L, idx)));
    if (std::isnan(v))
        return fallback;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Keeps the function at index 1 in the registry under key; anything else
// clears it.
inline void keep_callback(lua_State* L, const char* key)
{
    lua_pushlightuserdata(L, const_cast<char*>(key));
    if (lua_isfunction(L, 1))
        lua_pushvalue(L, 1);
    else
        lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

} // namespace narvel::api
