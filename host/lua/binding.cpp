#include "lua/binding.hpp"

namespace narvel::lua {

namespace {
// Its address is the registry key of the host context.
const char context_key = 0;
} // namespace

void install_context(lua_State* L, HostContext& host)
{
    lua_pushlightuserdata(L, const_cast<char*>(&context_key));
    lua_pushlightuserdata(L, &host);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

HostContext& context(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&context_key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* host = static_cast<HostContext*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *host;
}

} // namespace narvel::lua
