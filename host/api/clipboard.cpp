// The clipboard, held by the host: narvel_clipboard(text) puts text on it;
// called without a text it answers what the clipboard holds.
#include "api/api.hpp"
#include "api/arguments.hpp"
#include "context/player.hpp"
#include "lua/binding.hpp"

namespace narvel::api {

namespace {

NARVEL_LUA_FUNCTION(clipboard)
{
    drop_receiver(L);
    PlayerContext& host = lua::player(L);
    if (lua_isnoneornil(L, 1)) {
        lua::push(L, host.clipboard);
        return 1;
    }
    host.clipboard = lua::to_string(L, 1);
    lua_pushboolean(L, 1);
    return 1;
}

NARVEL_LUA_FUNCTION(clipboard_get)
{
    lua::push(L, lua::player(L).clipboard);
    return 1;
}

const luaL_Reg functions[] = {
    {"narvel_clipboard", clipboard},
    {"narvel_clipboard_get", clipboard_get},
    {nullptr, nullptr},
};

} // namespace

void register_clipboard(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
