// Everything the host keeps for one running game: folders, settings and the
// state behind the native functions. Plain C++, testable without Lua.
#pragma once

#include "core/random_source.hpp"
#include "core/theme_vars.hpp"
#include "engine/limits.hpp"
#include "engine/runtime_output.hpp"

#include <chrono>
#include <memory>
#include <string>

namespace narvel {

class SoundMixer;
class SpriteStore;
class InputDevices;

struct Folders {
    std::string save;   // no trailing "/"
    std::string game;
    std::string games;
    std::string vorn;
    std::string exe;
    std::string themes;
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

class HostContext {
public:
    HostContext();
    ~HostContext();
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    Folders folders;
    Settings settings;
    RandomSource random;
    ThemeVars theme;
    std::string clipboard;
    bool busy = false;

    // The periodic timer's interval in milliseconds; 0 when stopped.
    long long timer_interval = 0;

    SoundMixer& sound() { return *sound_; }
    SpriteStore& sprites() { return *sprites_; }
    InputDevices& devices() { return *devices_; }

    // Milliseconds since the host started.
    long long ticks() const;

private:
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<SoundMixer> sound_;
    std::unique_ptr<SpriteStore> sprites_;
    std::unique_ptr<InputDevices> devices_;
};

} // namespace narvel
