/*
 * Cuts a sound text at each ";" and takes every piece apart into sound, channel and count. Numbers
 * that cannot be read raise no error: the channel falls back to the default and the count stays
 * unset.
 */
#include "core/sound_text.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace narvel {

namespace {

std::optional<int> parse_int(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    // A plain cast would turn 4294967299 into channel 3.
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

SoundCommand parse_command(const std::string& text, int channel)
{
    SoundCommand command{text, "", channel, std::nullopt};
    // The comma is cut off first: "boom@2,0" gives the head "boom@2" and count 0, then sound
    // "boom" on channel 2.
    size_t comma = text.find(',');
    std::string head = text.substr(0, comma);
    if (comma != std::string::npos)
        command.count = parse_int(text.substr(comma + 1));
    size_t at = head.find('@');
    command.sound = head.substr(0, at);
    if (at != std::string::npos)
        command.channel = parse_int(head.substr(at + 1)).value_or(channel);
    return command;
}

} // namespace

std::vector<SoundCommand> parse_sound_text(const std::string& text, int channel)
{
    std::vector<SoundCommand> commands;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            commands.push_back(parse_command(text.substr(start, end - start), channel));
        start = end + 1;
    }
    return commands;
}

} // namespace narvel
