// The host's sound state. narvel has no audio output yet, so playing is
// book-keeping: a sound played with a finite loop count ends at once, one that
// loops forever (count 0 or less) keeps its channel busy until stopped.
#pragma once

#include "core/sound_text.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace narvel {

class SoundMixer {
public:
    static constexpr int channels = 8;

    // A new handle ("snd:N") for a loaded sound; handles are never reused.
    std::string load(const std::string& source);
    bool free(const std::string& handle);
    void free_all();
    bool loaded(const std::string& handle) const { return sounds_.count(handle) != 0; }
    size_t loaded_count() const { return sounds_.size(); }
    // What a handle was loaded from (a file name), for a player that plays it.
    std::optional<std::string> source(const std::string& handle) const
    {
        auto it = sounds_.find(handle);
        if (it == sounds_.end())
            return std::nullopt;
        return it->second;
    }

    // Carries out a sound text (core/sound_text.hpp); `channel` and `loops`
    // are the defaults for commands that give none.
    void play(const std::string& sound_text, int channel = -1, int loops = 1);
    void stop(int channel);

    bool channel_playing(int channel) const;
    bool any_playing() const;
    // A front-end that really plays the sounds answers whether a channel
    // plays (nullopt: it cannot tell); the book-keeping stands in otherwise.
    using Probe = std::function<std::optional<bool>(int channel)>;
    void set_probe(Probe probe) { probe_ = std::move(probe); }
    std::optional<std::string> on_channel(int channel) const;

    // Sets the volume (0..127) when given; answers the volume before.
    int volume(std::optional<int> value);
    void panning(int channel, int left, int right);
    // The panning a game set, channel by channel (left and right, 0..255).
    const std::map<int, std::pair<int, int>>& pannings() const { return panning_; }

private:
    void play_one(const SoundCommand& command, int loops);
    int free_channel() const;

    long long next_id_ = 1;
    std::map<std::string, std::string> sounds_; // handle -> source
    std::map<int, std::string> playing_;        // channel -> sound
    std::map<int, std::pair<int, int>> panning_;
    int volume_ = 127;
    Probe probe_;
};

} // namespace narvel
