// The edge between Lua and C++: C++ exceptions never cross into Lua (a
// longjmp through C++ frames would skip destructors), they become Lua errors.
#pragma once

#include "lua/lua.hpp"

#include <exception>
#include <string>

namespace narvel {

class PlayerContext;
class WorldContext;

namespace lua {

// What the host keeps for the player and for the world of this state, stored
// in the registry by install_context.
PlayerContext& player(lua_State* L);
WorldContext& world(lua_State* L);
void install_context(lua_State* L, PlayerContext& player, WorldContext& world);

// Runs body(L); an exception it throws becomes a Lua error with its message.
template <typename Body> int guarded(lua_State* L, Body body)
{
    {
        std::string message;
        try {
            return body(L);
        } catch (const std::exception& e) {
            // Only C++ errors: LuaJIT raises Lua errors as foreign exceptions,
            // which must pass through untouched.
            message = e.what();
        }
        lua_pushlstring(L, message.data(), message.size());
    }
    // Raised once the message string is destroyed, so the longjmp skips nothing.
    return lua_error(L);
}

} // namespace lua
} // namespace narvel

// Defines a lua_CFunction NAME whose body runs inside lua::guarded.
#define NARVEL_LUA_FUNCTION(NAME)                                                                                      \
    static int NAME##_body(lua_State* L);                                                                              \
    static int NAME(lua_State* L) { return ::narvel::lua::guarded(L, NAME##_body); }                                   \
    static int NAME##_body(lua_State* L)
