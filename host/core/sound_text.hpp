// The sound text that games hand to the host: commands separated by ";", each
// "SOUND[@CHANNEL][,LOOPS]" or a stop "@CHANNEL[,FADE]" ("@-1": every channel).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace narvel {

struct SoundCommand {
    std::string text;         // the command as written
    std::string sound;        // empty for a stop
    int channel;              // the default when the command names none
    std::optional<int> count; // the loops of a sound or the fade (ms) of a stop, when given
};

// Empty commands are left out. Numbers beyond the int range are clipped: cast,
// they could name a real channel.
std::vector<SoundCommand> parse_sound_text(const std::string& text, int channel = -1);

} // namespace narvel
