// One Lua state running one game through a boot script. Every call into Lua
// is protected: a Lua error comes back as a message, never ends the host.
#pragma once

#include "engine/generation.hpp"
#include "engine/host_context.hpp"
#include "engine/watchdog.hpp"
#include "lua/json.hpp"

#include <optional>
#include <string>
#include <vector>

struct lua_State;

namespace narvel {

using json = nlohmann::ordered_json;

struct CallResult {
    std::vector<json> values;
    std::optional<std::string> error;

    // The i-th value, null when absent.
    json value(size_t i) const { return i < values.size() ? values[i] : json(nullptr); }
};

// One after-command query as the driver's status() answered it.
struct QueryResult {
    std::string name;
    std::vector<json> values;
    std::optional<std::string> error;
};

class Engine {
public:
    // The state's natives reach the player's part and `world`, which must
    // outlive the engine.
    Engine(PlayerContext& player, WorldContext& world);
    // A single engine with a player and world of its own.
    explicit Engine(HostContext& host)
        : Engine(host, host)
    {
    }
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs the boot script of the generation; its driver table is kept.
    // Answers an error message when the boot script itself failed.
    std::optional<std::string> boot(Generation generation, const std::string& main_file);

    // Calls driver[function](args...).
    CallResult call(const std::string& function, const std::vector<json>& args = {});

    // Runs Lua source of the host's own (a tool's checks) in the game's state,
    // protected and watched like a driver call; `chunkname` names it in
    // messages. Source text only, as every chunk the host runs.
    CallResult run_source(const std::string& source, const std::string& chunkname, const std::vector<json>& args = {});

    // Runs the render callback the game set for direct mode, if it set one,
    // protected and watched like a driver call; answers its error.
    std::optional<std::string> render();

    // Calls driver.status(): the after-command queries in their fixed order,
    // then the warnings the command left (the entry "take_warnings"), all in
    // one protected call.
    CallResult status(std::vector<QueryResult>& out);

    PlayerContext& player() { return player_; }
    WorldContext& world() { return world_; }
    lua_State* state() { return L_; }

private:
    // Pushes driver[function]; false (and nothing pushed) when missing.
    bool push_driver_function(const std::string& function);
    std::optional<std::string> protected_call(int nargs, int base);
    void run_finalizers();
    void collect_garbage();

    PlayerContext& player_;
    WorldContext& world_;
    Watchdog watchdog_;
    lua_State* L_;
    int driver_ref_;
    int finalizers_ref_ = LUA_NOREF;
};

} // namespace narvel
