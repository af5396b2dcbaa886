#include "engine/watchdog.hpp"

#include <atomic>

#ifdef LUA_JITLIBNAME
extern "C" {
#include <luajit.h>
}
#endif
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace narvel {

namespace {

std::atomic<bool> interrupt_requested{false};

// Its address is the registry key of the state's watchdog.
const char watchdog_key = 0;

// VM instructions between two looks at the clock.
constexpr int hook_period = 4000;

constexpr std::chrono::seconds runtime_grace{2};

std::string seconds_text(double s)
{
    std::string t = std::to_string(s);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.')
        t.pop_back();
    return t;
}

// Raises the message at the line of the function that runs now (level 0:
// in a hook, that is the game's code, not a caller of it).
void raise(lua_State* L, const char* message)
{
    luaL_where(L, 0);
    lua_pushstring(L, message);
    lua_concat(L, 2);
    lua_error(L);
}

} // namespace

void interrupt_game() { interrupt_requested.store(true, std::memory_order_relaxed); }

Watchdog::Watchdog(const Limits& limits)
    : limits_(limits)
{
}

void* Watchdog::allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize)
{
    auto* w = static_cast<Watchdog*>(ud);
    // Lua passes the type of a new block in osize, not a size.
    std::size_t old_size = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        w->used_ -= old_size;
        return nullptr;
    }
    if (nsize > old_size && w->armed_ && w->limits_.memory_bytes != 0 &&
        w->used_ + (nsize - old_size) > w->limits_.memory_bytes)
        return nullptr;
    void* block = std::realloc(ptr, nsize);
    if (!block)
        return nullptr;
    w->used_ = w->used_ - old_size + nsize;
    return block;
}

lua_State* Watchdog::new_state()
{
    // LuaJIT takes no allocator on some 64-bit builds: its own state then,
    // and the hook watches the collector's count instead.
    lua_State* L = lua_newstate(&Watchdog::allocate, this);
    if (L) {
        counting_ = true;
        return L;
    }
    return luaL_newstate();
}

void Watchdog::attach(lua_State* L)
{
#ifdef LUA_JITLIBNAME
    // Compiled traces never call hooks: with a step limit, game code runs in
    // the interpreter, where the hook always gets its turn.
    if (limits_.step_seconds > 0) {
        luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
        // and game code cannot turn it back on
        lua_getglobal(L, "jit");
        if (lua_istable(L, -1)) {
            lua_pushcfunction(L, [](lua_State*) -> int { return 0; });
            lua_setfield(L, -2, "on");
        }
        lua_pop(L, 1);
    }
#endif
    lua_pushlightuserdata(L, const_cast<char*>(&watchdog_key));
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_sethook(L, &Watchdog::hook, LUA_MASKCOUNT, hook_period);
    main_ = L;
    lua_pushcfunction(L, &Watchdog::recover_function);
    lua_setglobal(L, "narvel_watchdog_recover");
}

void Watchdog::arm()
{
    armed_ = true;
    recovered_ = false;
    expired_ = false;
    interrupted_ = false;
    interrupt_requested.store(false, std::memory_order_relaxed);
    if (limits_.step_seconds > 0)
        deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(limits_.step_seconds));
}

// narvel_watchdog_recover(): a command that is being stopped may put the
// world back once, with the time of a whole command; true when granted.
// Once per command, so game code that calls it gains no more than that.
int Watchdog::recover_function(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&watchdog_key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* w = static_cast<Watchdog*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    bool granted = w && w->armed_ && !w->recovered_ && (w->stopping_ || w->expired_ || w->interrupted_);
    if (granted) {
        w->recovered_ = true;
        w->expired_ = false;
        w->interrupted_ = false;
        w->stopping_ = false;
        lua_sethook(L, &Watchdog::hook, LUA_MASKCOUNT, hook_period);
        if (w->main_ && w->main_ != L)
            lua_sethook(w->main_, &Watchdog::hook, LUA_MASKCOUNT, hook_period);
        w->deadline_ =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(w->limits_.step_seconds));
    }
    lua_pushboolean(L, granted);
    return 1;
}

void Watchdog::disarm()
{
    armed_ = false;
    expired_ = false;
    interrupted_ = false;
    if (stopping_ && main_)
        lua_sethook(main_, &Watchdog::hook, LUA_MASKCOUNT, hook_period);
    stopping_ = false;
}

void Watchdog::set_runtime_sources(std::vector<std::string> prefixes) { runtime_sources_ = std::move(prefixes); }

// Whether the function running now is the runtime's own (or the boot's).
bool Watchdog::in_runtime(lua_State* L) const
{
    lua_Debug ar;
    if (!lua_getstack(L, 0, &ar) || !lua_getinfo(L, "S", &ar) || !ar.source)
        return false;
    const char* src = ar.source;
    for (const auto& p : runtime_sources_)
        if (std::strncmp(src, p.c_str(), p.size()) == 0)
            return true;
    return false;
}

bool Watchdog::memory_exhausted(int status) const { return status == LUA_ERRMEM; }

std::string Watchdog::memory_message() const
{
    return "the game ran out of memory (its limit is " + std::to_string(limits_.memory_bytes >> 20) +
           " MiB); the command was stopped";
}

void Watchdog::hook(lua_State* L, lua_Debug*)
{
    lua_pushlightuserdata(L, const_cast<char*>(&watchdog_key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* w = static_cast<Watchdog*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (w)
        w->check(L);
}

void Watchdog::check(lua_State* L)
{
    if (!armed_)
        return;
    if (interrupt_requested.exchange(false, std::memory_order_relaxed))
        interrupted_ = true;
    if (!expired_ && !interrupted_ && limits_.step_seconds > 0 && std::chrono::steady_clock::now() > deadline_)
        expired_ = true;
    if ((expired_ || interrupted_) && !stopping_) {
        // From now on at every instruction: a game that catches the error
        // in a loop gets it again at once, until nothing of it runs.
        stopping_ = true;
        stop_began_ = std::chrono::steady_clock::now();
        lua_sethook(L, &Watchdog::hook, LUA_MASKCOUNT, 1);
    }
    // The runtime puts the world back as after any failed command; a while
    // for that, then it is stopped too (game data can make it loop).
    if (stopping_ && in_runtime(L) && std::chrono::steady_clock::now() - stop_began_ < runtime_grace)
        return;
    if (interrupted_) {
        raise(L, "interrupted by the player; the command was stopped");
        return;
    }
    // The messages go into a buffer first: the error leaves this frame
    // without running destructors on every Lua.
    char message[160];
    if (expired_) {
        std::snprintf(message, sizeof message,
                      "the game ran for more than %s seconds in one command; the command was stopped",
                      seconds_text(limits_.step_seconds).c_str());
        raise(L, message);
        return;
    }
    if (!counting_ && limits_.memory_bytes != 0) {
        auto kib = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0));
        if (kib > (limits_.memory_bytes >> 10)) {
            lua_gc(L, LUA_GCCOLLECT, 0);
            kib = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0));
            if (kib > (limits_.memory_bytes >> 10)) {
                std::snprintf(message, sizeof message, "%s", memory_message().c_str());
                raise(L, message);
            }
        }
    }
}

} // namespace narvel
