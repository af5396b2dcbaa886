/*
 * Tracks which sound holds which of the eight channels. A sound text is split into commands, and
 * each one stops channels or claims one in playing_, where only endless sounds stay. Queries about
 * playing ask the probe first, when one is set, and fall back on playing_.
 */
#include "core/sound_mixer.hpp"

#include <algorithm>

namespace narvel {

std::string SoundMixer::load(const std::string& source)
{
    std::string handle = "snd:" + std::to_string(next_id_++);
    sounds_[handle] = source;
    return handle;
}

bool SoundMixer::free(const std::string& handle)
{
    if (!sounds_.erase(handle))
        return false;
    // Channels still holding the sound are released too, so none names a freed handle.
    std::erase_if(playing_, [&](const auto& kv) { return kv.second == handle; });
    return true;
}

void SoundMixer::free_all()
{
    sounds_.clear();
    playing_.clear();
}

void SoundMixer::play(const std::string& sound_text, int channel, int loops)
{
    for (const SoundCommand& command : parse_sound_text(sound_text, channel))
        play_one(command, loops);
}

void SoundMixer::play_one(const SoundCommand& command, int loops)
{
    int channel = command.channel;
    // A stop: "@3" frees channel 3, and a negative channel frees them all.
    if (command.sound.empty()) {
        stop(channel);
        return;
    }
    if (channel < 0)
        channel = free_channel();
    // Also reached when free_channel found none: the sound is dropped and nothing is displaced.
    if (channel < 0 || channel >= channels)
        return;
    // The old sound gives way even if the new one is finite and leaves no entry.
    playing_.erase(channel);
    if (command.count.value_or(loops) <= 0)
        playing_[channel] = command.sound;
}

int SoundMixer::free_channel() const
{
    for (int c = 0; c < channels; ++c)
        if (!playing_.count(c))
            return c;
    return -1;
}

void SoundMixer::stop(int channel)
{
    if (channel < 0)
        playing_.clear();
    else
        playing_.erase(channel);
}

bool SoundMixer::channel_playing(int channel) const
{
    if (probe_)
        if (auto playing = probe_(channel))
            return *playing;
    return playing_.count(channel) != 0;
}

bool SoundMixer::any_playing() const
{
    if (!probe_)
        return !playing_.empty();
    // Asked channel by channel, since the probe may answer for some and not for others.
    for (int c = 0; c < channels; ++c)
        if (channel_playing(c))
            return true;
    return false;
}

std::optional<std::string> SoundMixer::on_channel(int channel) const
{
    auto it = playing_.find(channel);
    if (it == playing_.end())
        return std::nullopt;
    return it->second;
}

int SoundMixer::volume(std::optional<int> value)
{
    int before = volume_;
    if (value)
        volume_ = std::clamp(*value, 0, 127);
    return before;
}

void SoundMixer::panning(int channel, int left, int right) { panning_[channel] = {left, right}; }

} // namespace narvel
