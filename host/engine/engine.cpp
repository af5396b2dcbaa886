#include "engine/engine.hpp"

#include "api/api.hpp"
#include "engine/runtime_output.hpp"
#include "engine/traceback.hpp"
#include "guard/guard.hpp"
#include "lua/binding.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace narvel {

namespace embedded {
extern const char boot_script[];
extern const unsigned long boot_script_size;
} // namespace embedded

namespace {

// Its address is the registry key of debug.traceback, saved before any game
// code can take the debug library away.
const char traceback_key = 0;

// LuaJIT keeps the machine code of its traces in an area of 512 KiB by
// default. The runtime's commands compile to more than that, and each time the
// area is full every trace is thrown away and compiled again. Done before the
// sandbox takes the jit.* modules away.
void widen_machine_code_area([[maybe_unused]] lua_State* L)
{
#ifdef LUA_JITLIBNAME
    lua_getglobal(L, "require");
    lua_pushstring(L, "jit.opt");
    if (lua_pcall(L, 1, 1, 0) != 0) {
        lua_pop(L, 1);
        return;
    }
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "start");
        lua_pushstring(L, "maxmcode=16384");
        if (lua_pcall(L, 1, 0, 0) != 0)
            lua_pop(L, 1);
    }
    lua_pop(L, 1);
#endif
}

// The key goes on the stack first because lua_rawset expects the key below the value. If debug is
// not a table, nil is stored, and the message handler later falls back to the bare message.
void save_traceback(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&traceback_key));
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1))
        lua_getfield(L, -1, "traceback");
    else
        lua_pushnil(L);
    lua_remove(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// The message of an error value: a text, a value with __tostring, or a note
// of the value's type.
void push_error_text(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) {
        // lua_tostring turns a number into a text in place, so it works on a copy and the original
        // error value stays as it was.
        lua_pushvalue(L, 1);
        lua_tostring(L, -1);
        return;
    }
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
        return;
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
}

// Replaces the traceback on top of the stack by one with the game's frames
// first; out of memory, it stays as it came.
void order_traceback(lua_State* L)
{
    std::string ordered;
    try {
        ordered = game_frames_first(lua_tostring(L, -1));
    } catch (const std::exception&) {
        return;
    }
    lua_pop(L, 1);
    lua_pushlstring(L, ordered.data(), ordered.size());
}

// Message handler of every protected call: the message, and under --debug
// the traceback as well, the game's frames first. The runtime may have taken
// the traceback already, where the error was raised.
int message_handler(lua_State* L)
{
    push_error_text(L);
    if (!lua::player(L).settings.debug)
        return 1;
    if (std::string_view(lua_tostring(L, -1)).find("\nstack traceback:\n") == std::string_view::npos) {
        lua_pushlightuserdata(L, const_cast<char*>(&traceback_key));
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (!lua_isfunction(L, -1)) {
            lua_pop(L, 1);
            return 1;
        }
        lua_insert(L, -2);
        lua_pushinteger(L, 2);
        if (lua_pcall(L, 2, 1, 0) != 0 || lua_type(L, -1) != LUA_TSTRING)
            return 1;
    }
    order_traceback(L);
    return 1;
}

// Errors outside every protected call end in here; the host makes none of
// its own, so only a fault of the interpreter's can. A message, not a silent
// abort.
int panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "narvel: unrecoverable Lua error: %s\n", message ? message : "(no message)");
    std::fflush(stderr);
    std::abort();
}

std::vector<json> collect(lua_State* L, int from, int to)
{
    std::vector<json> values;
    for (int i = from; i <= to; ++i)
        values.push_back(lua::to_json(L, i));
    return values;
}

// The entries of driver.status()'s flat list at `list`, its length as `n`:
// for each query its name, false or its error, the number of its values,
// then the values.
void read_queries(lua_State* L, int list, std::vector<QueryResult>& out)
{
    lua_getfield(L, list, "n");
    int n = static_cast<int>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    for (int i = 1; i + 2 <= n;) {
        QueryResult& q = out.emplace_back();
        lua_rawgeti(L, list, i);
        q.name = lua::to_text(L, -1);
        lua_rawgeti(L, list, i + 1);
        if (lua_type(L, -1) == LUA_TSTRING)
            q.error = lua::to_string(L, -1);
        lua_rawgeti(L, list, i + 2);
        int count = std::min(static_cast<int>(lua_tonumber(L, -1)), n - (i + 2));
        lua_pop(L, 3);
        q.values.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int k = 1; k <= count; ++k) {
            lua_rawgeti(L, list, i + 2 + k);
            q.values.push_back(lua::to_json(L, -1));
            lua_pop(L, 1);
        }
        i += 3 + std::max(count, 0);
    }
}

} // namespace

Engine::Engine(PlayerContext& player, WorldContext& world)
    : player_(player)
    , world_(world)
    , watchdog_(player.settings.limits)
    , L_(watchdog_.new_state())
    , driver_ref_(LUA_NOREF)
{
    if (!L_)
        throw std::runtime_error("cannot create a Lua state");
    lua_atpanic(L_, panic);
    luaL_openlibs(L_);
    widen_machine_code_area(L_);
    // After the libraries (LuaJIT's own jit.* among them), before any code.
    watchdog_.attach(L_);
    watchdog_.set_runtime_sources({"@" + player_.folders.vorn + "/", "=boot/", "=(running game)"});
    lua::install_context(L_, player_, world_);
    save_traceback(L_);
    api::register_all(L_);
    guard::register_always(L_);
    if (player_.settings.limits.step_seconds > 0)
        finalizers_ref_ = guard::install_finalizers(L_);
}

Engine::~Engine()
{
    watchdog_.detach();
    lua_close(L_);
}

std::optional<std::string> Engine::protected_call(int nargs, int base)
{
    // The handler sits below the function and its arguments.
    lua_pushcfunction(L_, message_handler);
    lua_insert(L_, base);
    watchdog_.arm();
    int status = lua_pcall(L_, nargs, LUA_MULTRET, base);
    watchdog_.disarm();
    lua_remove(L_, base);
    // before the calls after it, which arm the watchdog afresh
    const bool out_of_memory = status != 0 && watchdog_.memory_exhausted(L_, status);
    run_finalizers();
    watchdog_.deliver_vm_events(L_);
    if (status == 0)
        return std::nullopt;
    std::string message = out_of_memory ? watchdog_.memory_message() : lua::to_text(L_, -1);
    lua_pop(L_, 1);
    if (out_of_memory)
        collect_garbage();
    return message;
}

std::optional<std::string> Engine::boot(Generation generation, const std::string& main_file)
{
    if (auto why = redirect_runtime_output(L_, player_.settings.runtime_output))
        return "cannot send the game's output there: " + *why;
    // After the output file is open: it may lie outside the game's folders.
    if (!player_.settings.standalone && !guard::install_sandbox(L_))
        return std::string("cannot put the game's sandbox in place");
    int base = lua_gettop(L_);
    if (luaL_loadbuffer(L_, embedded::boot_script, embedded::boot_script_size, "=boot/boot.lua") != 0) {
        std::string message = lua::to_text(L_, -1);
        lua_settop(L_, base);
        return message;
    }
    lua_newtable(L_);
    lua::push(L_, player_.folders.vorn);
    lua_setfield(L_, -2, "vorn");
    lua::push(L_, player_.folders.game);
    lua_setfield(L_, -2, "game");
    lua::push(L_, main_file);
    lua_setfield(L_, -2, "main");
    lua::push(L_, std::string(files_of(generation).folder));
    lua_setfield(L_, -2, "generation");
    if (auto error = protected_call(1, base + 1)) {
        lua_settop(L_, base);
        return error;
    }
    if (!lua_istable(L_, base + 1)) {
        lua_settop(L_, base);
        return std::string("the boot script returned no driver table");
    }
    lua_settop(L_, base + 1);
    driver_ref_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    return std::nullopt;
}

// What the stopped code held is garbage now, but not every collector runs a
// full cycle when an allocation fails (5.4 does, 5.1 and LuaJIT do not):
// without one, every later allocation would fail as well. In a protected
// call of its own, so that nothing of it can end the host.
void Engine::collect_garbage()
{
    lua_pushcfunction(L_, [](lua_State* L) -> int {
        lua_gc(L, LUA_GCCOLLECT, 0);
        return 0;
    });
    lua_pcall(L_, 0, 0, 0);
}

// The finalizers the collector noted during the call, each under the
// watchdog like any game code; their errors are the game's, as in the
// language, where a finalizer's error goes nowhere.
void Engine::run_finalizers()
{
    if (finalizers_ref_ == LUA_NOREF || !guard::finalizers_due(L_))
        return;
    int top = lua_gettop(L_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, finalizers_ref_);
    watchdog_.arm();
    lua_pcall(L_, 0, 0, 0);
    watchdog_.disarm();
    lua_settop(L_, top);
}

bool Engine::push_driver_function(const std::string& function)
{
    if (driver_ref_ == LUA_NOREF)
        return false;
    lua_rawgeti(L_, LUA_REGISTRYINDEX, driver_ref_);
    lua_getfield(L_, -1, function.c_str());
    // Takes the driver table from under the function, so the function alone sits where
    // protected_call expects it.
    lua_remove(L_, -2);
    if (lua_isfunction(L_, -1))
        return true;
    lua_pop(L_, 1);
    return false;
}

CallResult Engine::call(const std::string& function, const std::vector<json>& args)
{
    CallResult result;
    int base = lua_gettop(L_);
    if (!push_driver_function(function)) {
        result.error = "the driver has no function " + function;
        return result;
    }
    // The stack grows only when asked: a request may carry any number of
    // values, each nested deeply.
    constexpr size_t max_args = 100000;
    try {
        // The size is tested before it is cast to int. The extra slot is for the message handler
        // that protected_call adds.
        if (args.size() > max_args || !lua_checkstack(L_, static_cast<int>(args.size()) + 1))
            throw std::length_error("too many values");
        for (const auto& arg : args)
            lua::push_json(L_, arg);
    } catch (const std::exception& e) {
        // Also clears the function and those arguments already pushed when the failure came.
        lua_settop(L_, base);
        result.error = "cannot hand the request to the driver's " + function + ": " + e.what();
        return result;
    }
    result.error = protected_call(static_cast<int>(args.size()), base + 1);
    // After an error the stack is back at `base`, so the range is empty and no values are
    // returned.
    result.values = collect(L_, base + 1, lua_gettop(L_));
    lua_settop(L_, base);
    return result;
}

CallResult Engine::run_source(const std::string& source, const std::string& chunkname, const std::vector<json>& args)
{
    CallResult result;
    if (!source.empty() && source[0] == '\x1b') {
        result.error = chunkname + ": a precompiled chunk is not run, only source text";
        return result;
    }
    int base = lua_gettop(L_);
    if (guard::load_text(L_, source.data(), source.size(), chunkname.c_str()) != 0) {
        result.error = lua::to_text(L_, -1);
        lua_settop(L_, base);
        return result;
    }
    try {
        if (!lua_checkstack(L_, static_cast<int>(args.size()) + 1))
            throw std::length_error("too many values");
        for (const auto& arg : args)
            lua::push_json(L_, arg);
    } catch (const std::exception& e) {
        lua_settop(L_, base);
        result.error = "cannot hand the values to " + chunkname + ": " + e.what();
        return result;
    }
    result.error = protected_call(static_cast<int>(args.size()), base + 1);
    result.values = collect(L_, base + 1, lua_gettop(L_));
    lua_settop(L_, base);
    return result;
}

std::optional<std::string> Engine::render()
{
    int base = lua_gettop(L_);
    if (!api::push_render_callback(L_))
        return std::nullopt;
    auto error = protected_call(0, base + 1);
    lua_settop(L_, base);
    return error;
}

CallResult Engine::status(std::vector<QueryResult>& out)
{
    CallResult result;
    int base = lua_gettop(L_);
    if (!push_driver_function("status")) {
        result.error = "the driver has no function status";
        return result;
    }
    result.error = protected_call(0, base + 1);
    if (!result.error && lua_istable(L_, base + 1))
        read_queries(L_, base + 1, out);
    lua_settop(L_, base);
    return result;
}

} // namespace narvel
