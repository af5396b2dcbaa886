// The one include of the embedded Lua (LuaJIT, 5.1 or 5.4) with the few
// compatibility helpers the host needs across those versions.
#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <string>

namespace narvel::lua {

inline void set_funcs(lua_State* L, const luaL_Reg* reg)
{
    for (; reg->name; ++reg) {
        lua_pushcfunction(L, reg->func);
        lua_setfield(L, -2, reg->name);
    }
}

inline void register_globals(lua_State* L, const luaL_Reg* reg)
{
    for (; reg->name; ++reg) {
        lua_pushcfunction(L, reg->func);
        lua_setglobal(L, reg->name);
    }
}

inline size_t raw_len(lua_State* L, int idx)
{
#if LUA_VERSION_NUM >= 502
    return lua_rawlen(L, idx);
#else
    return lua_objlen(L, idx);
#endif
}

inline void push_global_table(lua_State* L)
{
#if LUA_VERSION_NUM >= 502
    lua_pushglobaltable(L);
#else
    lua_pushvalue(L, LUA_GLOBALSINDEX);
#endif
}

inline bool is_integer(lua_State* L, int idx)
{
#if LUA_VERSION_NUM >= 503
    return lua_isinteger(L, idx);
#else
    (void)L;
    (void)idx;
    return false;
#endif
}

// Pushes a whole number as an integer where the language has them, so that
// Lua 5.4 prints 3 rather than 3.0.
inline void push_whole(lua_State* L, long long n)
{
#if LUA_VERSION_NUM >= 503
    lua_pushinteger(L, static_cast<lua_Integer>(n));
#else
    lua_pushnumber(L, static_cast<lua_Number>(n));
#endif
}

inline std::string to_string(lua_State* L, int idx)
{
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return s ? std::string(s, len) : std::string();
}

// The value as text the way tostring shows plain values (nil, booleans,
// numbers, strings); other values give their type name.
inline std::string to_text(lua_State* L, int idx)
{
    switch (lua_type(L, idx)) {
    case LUA_TSTRING:
    case LUA_TNUMBER: {
        lua_pushvalue(L, idx);
        std::string s = to_string(L, -1);
        lua_pop(L, 1);
        return s;
    }
    case LUA_TBOOLEAN: return lua_toboolean(L, idx) ? "true" : "false";
    case LUA_TNIL:
    case LUA_TNONE: return "nil";
    default: return lua_typename(L, lua_type(L, idx));
    }
}

inline void push(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

} // namespace narvel::lua
