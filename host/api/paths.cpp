// Folders of the host (narvel_savepath and friends are functions, so that
// games may call them as the older interface did) and path helpers.
#include "core/paths.hpp"
#include "api/api.hpp"
#include "context/player.hpp"
#include "lua/binding.hpp"

namespace narvel::api {

namespace {

Folders& folders(lua_State* L) { return lua::player(L).folders; }

NARVEL_LUA_FUNCTION(savepath)
{
    lua::push(L, folders(L).save);
    return 1;
}
NARVEL_LUA_FUNCTION(gamepath)
{
    lua::push(L, folders(L).game);
    return 1;
}
NARVEL_LUA_FUNCTION(gamespath)
{
    lua::push(L, folders(L).games);
    return 1;
}
NARVEL_LUA_FUNCTION(vornpath)
{
    lua::push(L, folders(L).vorn);
    return 1;
}
NARVEL_LUA_FUNCTION(exepath)
{
    lua::push(L, folders(L).exe);
    return 1;
}
NARVEL_LUA_FUNCTION(themespath)
{
    lua::push(L, folders(L).themes);
    return 1;
}

// narvel_realpath(path): the absolute canonical path, or nil.
NARVEL_LUA_FUNCTION(realpath)
{
    if (lua_type(L, 1) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
    }
    auto resolved = paths::real_path(lua::to_string(L, 1));
    if (resolved)
        lua::push(L, *resolved);
    else
        lua_pushnil(L);
    return 1;
}

// narvel_readdir(dir): a list of the folder's entries, or nil.
NARVEL_LUA_FUNCTION(readdir)
{
    if (lua_type(L, 1) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
    }
    auto names = paths::read_dir(lua::to_string(L, 1));
    if (!names) {
        lua_pushnil(L);
        return 1;
    }
    lua_createtable(L, static_cast<int>(names->size()), 0);
    for (size_t i = 0; i < names->size(); ++i) {
        lua::push(L, (*names)[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

const luaL_Reg functions[] = {
    {"narvel_savepath", savepath}, {"narvel_gamepath", gamepath}, {"narvel_gamespath", gamespath},
    {"narvel_vornpath", vornpath}, {"narvel_exepath", exepath},   {"narvel_themespath", themespath},
    {"narvel_realpath", realpath}, {"narvel_readdir", readdir},   {nullptr, nullptr},
};

} // namespace

void register_paths(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
