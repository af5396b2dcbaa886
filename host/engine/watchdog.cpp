#include "engine/watchdog.hpp"

#include <algorithm>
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
#ifdef NARVEL_WATCHDOG_TIMER
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace narvel {

namespace {

std::atomic<bool> interrupt_requested{false};

#ifdef NARVEL_WATCHDOG_TIMER
// The watchdog of the call that runs now, for the player's interrupt.
std::atomic<Watchdog*> armed_watchdog{nullptr};
// A real-time signal: no other part of the host or its libraries uses one.
int watchdog_signal() { return SIGRTMIN + 2; }
#endif

// Its address is the registry key of the state's watchdog.
const char watchdog_key = 0;

// VM instructions between two looks at the clock.
constexpr int hook_period = 4000;

constexpr std::chrono::seconds runtime_grace{2};

#ifdef LUA_JITLIBNAME
// LuaJIT has one profiler per process: the first watched state has it, the
// others wait for it with their compiler off.
Watchdog* profiler_owner = nullptr;
std::vector<Watchdog*> waiting_for_profiler;

// Checks at each change of line in compiled code; a tick every 10 ms of
// processor time.
constexpr const char* profile_mode = "li10";

// LuaJIT runs the handlers of jit.attach with hooks off, where no limit
// could stop one that never ends. Game handlers are attached through
// recorders of the host's that only keep the event (at most a bounded
// number of them); the handlers get the events after the call, as a call
// of its own under the watchdog (their errors go nowhere).
const char vm_events_chunk[] = R"LUA(
local real_attach, queue = ...
local type, select, pcall, unpack = type, select, pcall, unpack
local most = 100000
local recorders = {}
local function attach(f, what)
	if type(f) ~= "function" then return real_attach(f, what) end
	local r = recorders[f]
	if not r then
		r = function(...)
			local n = #queue
			if n < most then queue[n + 1] = { f, select("#", ...), ... } end
		end
		recorders[f] = r
	end
	return real_attach(r, what)
end
local function deliver()
	local events = {}
	for i = 1, #queue do
		events[i] = queue[i]
		queue[i] = nil
	end
	for i = 1, #events do
		local e = events[i]
		pcall(e[1], unpack(e, 3, e[2] + 2))
	end
end
return attach, deliver
)LUA";
#endif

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

void interrupt_game()
{
    interrupt_requested.store(true, std::memory_order_relaxed);
#ifdef NARVEL_WATCHDOG_TIMER
    // The main thread has no hook to see the request: the signal sets one,
    // on the thread that runs Lua (this one may be another).
    if (Watchdog* w = armed_watchdog.load())
        w->poke_from_signal(false);
#endif
}

Watchdog::Watchdog(const Limits& limits)
    : limits_(limits)
{
}

// Where the state's owner could not let go of it (its set-up failed
// halfway), the state is still open.
Watchdog::~Watchdog()
{
    if (main_)
        detach();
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
        w->used_ + (nsize - old_size) > w->limits_.memory_bytes) {
        w->refused_ = true;
        return nullptr;
    }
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
    lua_pushlightuserdata(L, const_cast<char*>(&watchdog_key));
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
    main_ = L;
#ifdef NARVEL_WATCHDOG_TIMER
    if (start_timer()) {
        // Coroutines keep the count hook: a signal reaches only the main
        // thread's hook, and the one that runs may be another.
        lua_getglobal(L, "coroutine");
        if (lua_istable(L, -1)) {
            for (const char* name : {"create", "wrap"}) {
                lua_getfield(L, -1, name);
                lua_pushcclosure(L, &Watchdog::coroutine_function, 1);
                lua_setfield(L, -2, name);
            }
        }
        lua_pop(L, 1);
    }
#endif
    usual_hook(L);
    lua_pushcfunction(L, &Watchdog::recover_function);
    lua_setglobal(L, "narvel_watchdog_recover");
#ifdef LUA_JITLIBNAME
    if (limits_.step_seconds > 0) {
        // Whoever starts the profiler stops ours: jit.profile is the host's.
        lua_getglobal(L, "package");
        if (lua_istable(L, -1)) {
            for (const char* list : {"preload", "loaded"}) {
                lua_getfield(L, -1, list);
                if (lua_istable(L, -1)) {
                    lua_pushnil(L);
                    lua_setfield(L, -2, "jit.profile");
                }
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
        // jit.on only where the profiler watches the compiled code.
        lua_getglobal(L, "jit");
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, "on");
            lua_pushcclosure(L, &Watchdog::jit_on_function, 1);
            lua_setfield(L, -2, "on");
            defer_vm_events(L);
        }
        lua_pop(L, 1);
        if (!limits_.keep_compiler)
            compile(false); // compiled traces never call hooks: game code runs in the interpreter
        else if (!profiler_owner)
            start_profiler();
        else {
            // The profiler is another state's: this one runs game code in
            // the interpreter until it is free.
            compile(false);
            waiting_for_profiler.push_back(this);
        }
    }
#endif
}

void Watchdog::detach()
{
#ifdef NARVEL_WATCHDOG_TIMER
    if (has_timer_) {
        signal_armed_ = false;
        if (armed_watchdog.load() == this)
            armed_watchdog = nullptr;
        timer_delete(timer_);
        has_timer_ = false;
    }
#endif
#ifdef LUA_JITLIBNAME
    waiting_for_profiler.erase(std::remove(waiting_for_profiler.begin(), waiting_for_profiler.end(), this),
                               waiting_for_profiler.end());
    if (profiler_owner == this) {
        luaJIT_profile_stop(main_);
        profiler_owner = nullptr;
        if (!waiting_for_profiler.empty()) {
            Watchdog* next = waiting_for_profiler.front();
            waiting_for_profiler.erase(waiting_for_profiler.begin());
            next->start_profiler();
            next->compile(true);
        }
    }
#endif
    main_ = nullptr;
}

#ifdef LUA_JITLIBNAME
// Compiled traces never call hooks. While the profiler runs, LuaJIT
// compiles a check into traces at every change of line that leaves
// compiled code when the profiler's timer has fired, and then calls
// profile_tick from the interpreter; there the clock is read, and a call
// past its time gets the hook at the next instruction, which stops it as
// in the interpreter. The interval is of the process's processor time, so
// a runaway loop is stopped at most that much after its deadline.
void Watchdog::start_profiler()
{
    luaJIT_profile_start(main_, profile_mode, &Watchdog::profile_tick, this);
    profiler_owner = this;
    compiled_ = true;
}

// With the jit table on top of the stack.
void Watchdog::defer_vm_events(lua_State* L)
{
    lua_getfield(L, -1, "attach");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    if (luaL_loadbuffer(L, vm_events_chunk, sizeof vm_events_chunk - 1, "=(watchdog)") != 0) {
        lua_pop(L, 2);
        return;
    }
    lua_insert(L, -2);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    vm_events_ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
    if (lua_pcall(L, 2, 2, 0) != 0) {
        lua_pop(L, 1);
        return;
    }
    vm_deliver_ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_setfield(L, -2, "attach");
}

void Watchdog::compile(bool on)
{
    luaJIT_setmode(main_, 0, LUAJIT_MODE_ENGINE | (on ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
    compiled_ = on;
}

void Watchdog::profile_tick(void* data, lua_State* L, int, int)
{
    auto* w = static_cast<Watchdog*>(data);
    if (!w->armed_ || w->stopping_ || w->poked_)
        return;
    bool due = interrupt_requested.load(std::memory_order_relaxed) ||
               std::chrono::steady_clock::now() > w->deadline_ || w->over_memory(L);
    if (due) {
        // The hook's count survives the profiler's return, its mask would
        // not: the count hook is always set, with a count of one from here.
        w->poked_ = true;
        lua_sethook(L, &Watchdog::hook, LUA_MASKCOUNT, 1);
    }
}

// jit.on(...): the real one where the profiler watches this state,
// nothing where game code must run in the interpreter.
int Watchdog::jit_on_function(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&watchdog_key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* w = static_cast<Watchdog*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!w || !w->compiled_ || !lua_isfunction(L, lua_upvalueindex(1)))
        return 0;
    int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}
#endif

void Watchdog::usual_hook(lua_State* L) const
{
#ifdef NARVEL_WATCHDOG_TIMER
    if (has_timer_ && L == main_) {
        lua_sethook(L, nullptr, 0, 0);
        // a signal that came in between is not lost
        if (signal_armed_.load() && (timer_fired_.load() || interrupt_requested.load()))
            lua_sethook(L, &Watchdog::hook, LUA_MASKCOUNT, 1);
        return;
    }
#endif
    lua_sethook(L, &Watchdog::hook, LUA_MASKCOUNT, hook_period);
}

#ifdef NARVEL_WATCHDOG_TIMER
// A timer of the monotonic clock whose signal goes to this thread, the one
// that runs the state's code; false (and the count hook stays) where none
// can be made.
bool Watchdog::start_timer()
{
    static bool handler_set = [] {
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        action.sa_sigaction = &Watchdog::on_signal;
        return sigaction(watchdog_signal(), &action, nullptr) == 0;
    }();
    if (!handler_set)
        return false;
    thread_ = static_cast<pid_t>(syscall(SYS_gettid));
    struct sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = watchdog_signal();
    event.sigev_value.sival_ptr = this;
    event._sigev_un._tid = thread_;
    has_timer_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
    return has_timer_;
}

// Sets the timer to the deadline, or stops it.
void Watchdog::set_timer(bool on)
{
    if (!has_timer_ || limits_.step_seconds <= 0)
        return;
    struct itimerspec when {};
    if (on) {
        // steady_clock is the monotonic clock
        auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline_.time_since_epoch()).count();
        when.it_value.tv_sec = static_cast<time_t>(since / 1000000000);
        when.it_value.tv_nsec = static_cast<long>(since % 1000000000);
    }
    timer_settime(timer_, on ? TIMER_ABSTIME : 0, &when, nullptr);
}

void Watchdog::on_signal(int, siginfo_t* info, void*)
{
    if (info->si_code == SI_TIMER) {
        if (auto* w = static_cast<Watchdog*>(info->si_value.sival_ptr))
            w->poke_from_signal(true);
        return;
    }
    if (Watchdog* w = armed_watchdog.load())
        w->poke_from_signal(false);
}

// In a signal handler: on the thread that runs Lua, the main thread's hook
// from its next instruction (lua_sethook may be called so); from another
// thread, the signal is sent on to that one.
void Watchdog::poke_from_signal(bool by_timer)
{
    if (!signal_armed_.load())
        return;
    if (static_cast<pid_t>(syscall(SYS_gettid)) != thread_) {
        syscall(SYS_tgkill, getpid(), thread_, watchdog_signal());
        return;
    }
    if (by_timer)
        timer_fired_ = true;
    lua_sethook(main_, &Watchdog::hook, LUA_MASKCOUNT, 1);
}

// coroutine.create and coroutine.wrap: the new coroutine gets the count hook
// (the thread is the upvalue of the function that wrap answers).
int Watchdog::coroutine_function(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    lua_State* co = nullptr;
    if (lua_type(L, 1) == LUA_TTHREAD)
        co = lua_tothread(L, 1);
    else if (lua_type(L, 1) == LUA_TFUNCTION && lua_getupvalue(L, 1, 1)) {
        if (lua_type(L, -1) == LUA_TTHREAD)
            co = lua_tothread(L, -1);
        lua_pop(L, 1);
    }
    if (co) {
        lua_pushlightuserdata(L, const_cast<char*>(&watchdog_key));
        lua_rawget(L, LUA_REGISTRYINDEX);
        auto* w = static_cast<Watchdog*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        lua_sethook(co, &Watchdog::hook, LUA_MASKCOUNT, w && w->stopping_ ? 1 : hook_period);
    }
    return lua_gettop(L);
}
#endif

void Watchdog::arm()
{
    armed_ = true;
    refused_ = false;
    recovered_ = false;
    expired_ = false;
    interrupted_ = false;
    interrupt_requested.store(false, std::memory_order_relaxed);
    if (limits_.step_seconds > 0)
        deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(limits_.step_seconds));
#ifdef NARVEL_WATCHDOG_TIMER
    if (has_timer_) {
        timer_fired_ = false;
        armed_watchdog = this;
        signal_armed_ = true;
        set_timer(true);
    }
#endif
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
        w->poked_ = false;
        w->deadline_ =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(w->limits_.step_seconds));
#ifdef NARVEL_WATCHDOG_TIMER
        // A signal of the old deadline still on its way arrives while the
        // timer is set, before the mark of it is cleared.
        w->set_timer(true);
        w->timer_fired_ = false;
#endif
        w->usual_hook(L);
        if (w->main_ && w->main_ != L)
            w->usual_hook(w->main_);
    }
    lua_pushboolean(L, granted);
    return 1;
}

void Watchdog::disarm()
{
#ifdef NARVEL_WATCHDOG_TIMER
    bool signalled = false;
    if (has_timer_) {
        // no signal sets the hook once this is off
        signal_armed_ = false;
        if (armed_watchdog.load() == this)
            armed_watchdog = nullptr;
        set_timer(false);
        signalled = true;
    }
#else
    constexpr bool signalled = false;
#endif
    armed_ = false;
    expired_ = false;
    interrupted_ = false;
    if ((stopping_ || poked_ || signalled) && main_)
        usual_hook(main_);
    stopping_ = false;
    poked_ = false;
}

void Watchdog::deliver_vm_events(lua_State* L)
{
#ifdef LUA_JITLIBNAME
    if (vm_deliver_ref_ == LUA_NOREF)
        return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, vm_events_ref_);
    bool none = lua_objlen(L, -1) == 0;
    lua_pop(L, 1);
    if (none)
        return;
    int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, vm_deliver_ref_);
    arm();
    lua_pcall(L, 0, 0, 0);
    disarm();
    lua_settop(L, top);
#else
    (void)L;
#endif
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

bool Watchdog::memory_exhausted(lua_State* L, int status) const
{
    if (status == LUA_ERRMEM)
        return true;
    if (!refused_ || status == 0 || lua_type(L, -1) != LUA_TSTRING)
        return false;
    // The interpreter's text for a memory error, a traceback perhaps after it.
    static constexpr char text[] = "not enough memory";
    return std::strncmp(lua_tostring(L, -1), text, sizeof text - 1) == 0;
}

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
#ifdef NARVEL_WATCHDOG_TIMER
    if (timer_fired_.load())
        expired_ = true;
#endif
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
    if (over_memory(L)) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        if (over_memory(L)) {
            std::snprintf(message, sizeof message, "%s", memory_message().c_str());
            raise(L, message);
            return;
        }
    }
    if (poked_) {
        // nothing to stop after all: back to the usual period
        poked_ = false;
        usual_hook(L);
    }
#ifdef NARVEL_WATCHDOG_TIMER
    // a signal that found nothing to stop (an interrupt already taken)
    if (has_timer_ && L == main_ && !stopping_)
        usual_hook(L);
#endif
}

// Where the allocator is not ours, the collector's count stands for it.
bool Watchdog::over_memory(lua_State* L) const
{
    return !counting_ && limits_.memory_bytes != 0 &&
           static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) > (limits_.memory_bytes >> 10);
}

} // namespace narvel
