/*
 * Keeps the addresses of the two contexts in the Lua registry, so that a function given only the
 * lua_State can reach them.
 */
#include "lua/binding.hpp"

namespace narvel::lua {

namespace {

// Their addresses are the registry keys of the two contexts.
const char player_key = 0;
const char world_key = 0;

void store(lua_State* L, const char* key, void* value)
{
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_pushlightuserdata(L, value);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void* fetch(lua_State* L, const char* key)
{
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    void* value = lua_touserdata(L, -1);
    lua_pop(L, 1);
    return value;
}

} // namespace

void install_context(lua_State* L, PlayerContext& player, WorldContext& world)
{
    // Only addresses are stored, so both contexts must outlive their use from Lua.
    store(L, &player_key, &player);
    store(L, &world_key, &world);
}

// install_context must have run on this state, as the fetched pointer is dereferenced unchecked.
PlayerContext& player(lua_State* L) { return *static_cast<PlayerContext*>(fetch(L, &player_key)); }

WorldContext& world(lua_State* L) { return *static_cast<WorldContext*>(fetch(L, &world_key)); }

} // namespace narvel::lua
