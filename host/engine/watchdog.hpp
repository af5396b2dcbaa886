// Limits on game code: a step that runs too long, the player's interrupt and
// a memory ceiling. Each one turns into a Lua error that names the game's
// line, never into a hang or the end of the host.
#pragma once

#include "context/limits.hpp"
#include "lua/lua.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Lua 5.4 pays for a count hook at every instruction: there the main thread
// runs without one, and a timer (or the player's interrupt) sets the hook
// when it is due.
#if LUA_VERSION_NUM >= 504 && !defined(LUA_JITLIBNAME) && defined(__linux__)
#define NARVEL_WATCHDOG_TIMER 1
#include <csignal>
#include <ctime>
#include <sys/types.h>
#endif

namespace narvel {

// Asks the game code that runs now to stop; safe from a signal handler.
void interrupt_game();

class Watchdog {
public:
    explicit Watchdog(const Limits& limits);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // A new Lua state that counts its memory against the ceiling where the
    // interpreter takes an allocator of ours; nullptr when it cannot be made.
    lua_State* new_state();
    // Hooks the state and every coroutine it makes.
    void attach(lua_State* L);
    // Lets go of the state; before it is closed (LuaJIT: the profiler's
    // timer must not outlive it).
    void detach();

    // Game code runs between arm() and disarm(): the clock and the ceiling
    // count only then, so the host's own work around a call never fails.
    void arm();
    void disarm();
    // Hands the game's jit.attach handlers the events kept during the last
    // call (LuaJIT), as a call of their own; nothing elsewhere.
    void deliver_vm_events(lua_State* L);

    // The message for a protected call that ended with status `status`, if
    // one of the limits ended it (memory errors have a fixed text of their own).
    // The call's error value is on top of L: a protected call inside the game
    // or the runtime that caught the memory error and raised its text again
    // ended the call for the ceiling too, when the ceiling refused a block.
    bool memory_exhausted(lua_State* L, int status) const;
    std::string memory_message() const;

    const Limits& limits() const { return limits_; }
    std::size_t used() const { return used_; }

    // Sources (as Lua names them, "@FILE" or "=NAME") of the runtime's own
    // code: once a command is being stopped, it may still finish putting
    // the world back; only game code is stopped.
    void set_runtime_sources(std::vector<std::string> prefixes);

    static void* allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize);

#ifdef NARVEL_WATCHDOG_TIMER
    // From the signal that the timer or the player's interrupt sends to the
    // thread that runs Lua: the hook at the main thread's next instruction.
    static void on_signal(int sig, siginfo_t* info, void* context);
    friend void interrupt_game();
#endif

private:
    static void hook(lua_State* L, lua_Debug* ar);
    // The usual hook of a thread of the state, when nothing is being stopped.
    void usual_hook(lua_State* L) const;
    static int recover_function(lua_State* L);
    void check(lua_State* L);
    bool in_runtime(lua_State* L) const;
    bool over_memory(lua_State* L) const;
#ifdef LUA_JITLIBNAME
    static void profile_tick(void* data, lua_State* L, int samples, int vmstate);
    static int jit_on_function(lua_State* L);
    void start_profiler();
    void compile(bool on);
    void defer_vm_events(lua_State* L);
#endif
#ifdef NARVEL_WATCHDOG_TIMER
    static int coroutine_function(lua_State* L);
    bool start_timer();
    void set_timer(bool on);
    void poke_from_signal(bool by_timer);
#endif

    Limits limits_;
    bool armed_ = false;
    bool counting_ = false; // the allocator is ours
    bool expired_ = false;  // sticky until disarm: pcall in a loop cannot outlast it
    bool interrupted_ = false;
    bool stopping_ = false;
    bool refused_ = false;   // the ceiling refused a block since arm()
    bool recovered_ = false; // the one recovery of this command was granted
    bool poked_ = false;     // the hook was asked to run at the next instruction
    bool compiled_ = false;  // LuaJIT compiles game code under the limit
    lua_State* main_ = nullptr;
    int vm_events_ref_ = LUA_NOREF;
    int vm_deliver_ref_ = LUA_NOREF;
    std::vector<std::string> runtime_sources_;
    std::size_t used_ = 0;
    std::chrono::steady_clock::time_point deadline_{};
    std::chrono::steady_clock::time_point stop_began_{};
#ifdef NARVEL_WATCHDOG_TIMER
    timer_t timer_{};
    bool has_timer_ = false;          // the main thread runs without a hook
    pid_t thread_ = 0;                // the thread the signals go to
    std::atomic<bool> signal_armed_{false};
    std::atomic<bool> timer_fired_{false};
#endif
};

} // namespace narvel
