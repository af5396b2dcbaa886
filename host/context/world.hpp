// What the host keeps for one world of a game: the state behind the native
// functions that the game changes (its theme, timer, sounds, sprites and
// event switches). Each Lua state gets one made afresh, and it goes with the
// state: nothing of an old world outlives a restart.
#pragma once

#include "core/theme_vars.hpp"

#include <map>
#include <memory>
#include <string>

namespace narvel {

class SoundMixer;
class SpriteStore;
class InputDevices;

class WorldContext {
public:
    WorldContext();
    ~WorldContext();
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    ThemeVars theme;
    bool busy = false;

    // The periodic timer's interval in milliseconds; 0 when stopped.
    long long timer_interval = 0;

    // The real paths of the allowed folders (by folder), found by the
    // sandbox's first check of a name below each.
    std::map<std::string, std::string> real_folders;

    SoundMixer& sound() { return *sound_; }
    SpriteStore& sprites() { return *sprites_; }
    InputDevices& devices() { return *devices_; }

    // Where the pointer and the fingers are is the player's: a new world
    // takes it from the one before, with its own switches.
    void take_pointer(const InputDevices& before);

private:
    std::unique_ptr<SoundMixer> sound_;
    std::unique_ptr<SpriteStore> sprites_;
    std::unique_ptr<InputDevices> devices_;
};

} // namespace narvel
