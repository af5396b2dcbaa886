// What the host keeps for the player across every world a game runs in: the
// folders, the settings of the command line, the random source, the
// clipboard and the clock. Restarts and reloads leave it as it is.
#pragma once

#include "context/limits.hpp"
#include "core/random_source.hpp"

#include <chrono>
#include <cstddef>
#include <string>

namespace narvel {

struct Folders {
    std::string save; // no trailing "/"
    std::string game;
    std::string games;
    std::string vorn;
    std::string exe;
    std::string themes;
};

// Where the runtime's standard output goes (engine/runtime_output.hpp points
// a Lua state at it).
struct RuntimeOutput {
    enum class Kind { process_stdout, process_stderr, file };
    Kind kind = Kind::process_stdout;
    std::string file; // for Kind::file: appended to, so restarts keep the log
    // io.stderr too (the runtime's debug lines), for a front-end whose stderr
    // is the player's screen.
    bool with_stderr = false;
};

struct Settings {
    std::string lang = "en";
    bool debug = false;
    bool standalone = false;
    Limits limits;
    // Steps a player can take back (the history's bound by count); 0 keeps
    // none, and no state is saved after a step.
    std::size_t undo_steps = 100;
    // Set by the front-end before the game starts.
    RuntimeOutput runtime_output;
};

class PlayerContext {
public:
    PlayerContext();
    PlayerContext(const PlayerContext&) = delete;
    PlayerContext& operator=(const PlayerContext&) = delete;

    Folders folders;
    Settings settings;
    RandomSource random;
    std::string clipboard;

    // Milliseconds since the host started.
    long long ticks() const;

private:
    std::chrono::steady_clock::time_point started_;
};

} // namespace narvel
