#include "core/sound_mixer.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace narvel {

namespace {

// A number beyond the int range is clipped: cast, it could name a real channel.
std::optional<int> parse_int(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

} // namespace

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
    size_t start = 0;
    while (start <= sound_text.size()) {
        size_t end = sound_text.find(';', start);
        if (end == std::string::npos)
            end = sound_text.size();
        std::string command = sound_text.substr(start, end - start);
        if (!command.empty())
            play_one(command, channel, loops);
        start = end + 1;
    }
}

void SoundMixer::play_one(const std::string& command, int channel, int loops)
{
    size_t comma = command.find(',');
    std::string head = command.substr(0, comma);
    if (comma != std::string::npos)
        loops = parse_int(command.substr(comma + 1)).value_or(loops);
    size_t at = head.find('@');
    std::string sound = head.substr(0, at);
    if (at != std::string::npos)
        channel = parse_int(head.substr(at + 1)).value_or(channel);
    if (sound.empty()) {
        stop(channel);
        return;
    }
    if (channel < 0)
        channel = free_channel();
    if (channel < 0 || channel >= channels)
        return;
    playing_.erase(channel);
    if (loops <= 0)
        playing_[channel] = sound;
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
    return playing_.count(channel) != 0;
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

void SoundMixer::panning(int channel, int left, int right)
{
    panning_[channel] = {left, right};
}

} // namespace narvel
