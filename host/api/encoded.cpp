// doencfile(file): runs a script file stored in the host's encoded form
// (core/encoding.hpp) and answers what the script returns.
#include "api/api.hpp"
#include "core/encoding.hpp"
#include "lua/binding.hpp"

namespace narvel::api {

namespace {

// Pushes the compiled chunk, or an error message; true when compiled.
bool load_encoded(lua_State* L, const std::string& file)
{
    std::string source;
    try {
        source = encoding::decode(encoding::read_file(file));
    } catch (const std::exception& e) {
        lua::push(L, file + ": " + e.what());
        return false;
    }
    // Only source text: a precompiled chunk could crash the interpreter or
    // step outside it. Lua tells a binary chunk by its leading ESC byte.
    if (!source.empty() && source[0] == '\x1b') {
        lua::push(L, file + ": a precompiled chunk is not run, only source text");
        return false;
    }
    std::string chunkname = "@" + file;
#if LUA_VERSION_NUM >= 502
    return luaL_loadbufferx(L, source.data(), source.size(), chunkname.c_str(), "t") == 0;
#else
    return luaL_loadbuffer(L, source.data(), source.size(), chunkname.c_str()) == 0;
#endif
}

int doencfile(lua_State* L)
{
    luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (!load_encoded(L, lua::to_string(L, 1)))
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

const luaL_Reg functions[] = {
    {"doencfile", doencfile},
    {nullptr, nullptr},
};

} // namespace

void register_encoded(lua_State* L) { lua::register_globals(L, functions); }

} // namespace narvel::api
