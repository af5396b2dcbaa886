// doencfile(file): runs a script file stored in the host's encoded form
// (core/encoding.hpp) and answers what the script returns.
#include "api/api.hpp"
#include "core/encoding.hpp"
#include "guard/guard.hpp"
#include "lua/binding.hpp"

#include <cerrno>
#include <stdexcept>

#include <unistd.h>

namespace narvel::api {

namespace {

// An encoded file is a script: anything larger is no game's file.
constexpr size_t max_encoded_size = size_t(64) << 20;

// The file's bytes, read through the descriptor the sandbox opened; throws
// with the message.
std::string read_encoded(lua_State* L, const std::string& file)
{
    std::string why;
    int fd = guard::open_for_reading(L, file, why);
    if (fd < 0)
        throw std::runtime_error(why);
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bool failed = n < 0;
            ::close(fd);
            if (failed)
                throw std::runtime_error(file + ": cannot read");
            return data;
        }
        if (data.size() + static_cast<size_t>(n) > max_encoded_size) {
            ::close(fd);
            throw std::runtime_error(file + ": larger than an encoded file may be");
        }
        data.append(buf, static_cast<size_t>(n));
    }
}

// Pushes the compiled chunk, or an error message; true when compiled.
bool load_encoded(lua_State* L, const std::string& file)
{
    std::string source;
    try {
        source = read_encoded(L, file);
    } catch (const std::exception& e) {
        lua::push(L, e.what());
        return false;
    }
    try {
        source = encoding::decode(source);
    } catch (const std::exception& e) {
        lua::push(L, file + ": " + e.what());
        return false;
    }
    // Only source text: a precompiled chunk could crash the interpreter or
    // step outside it.
    if (!source.empty() && source[0] == '\x1b') {
        lua::push(L, file + ": a precompiled chunk is not run, only source text");
        return false;
    }
    std::string chunkname = "@" + file;
    return guard::load_text(L, source.data(), source.size(), chunkname.c_str()) == 0;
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
