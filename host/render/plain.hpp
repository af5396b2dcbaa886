// Markup as plain text for a person reading a log or a pipe: links become
// their text followed by "[N]", pictures "[picture: NAME]".
#pragma once

#include "render/links.hpp"
#include "render/markup.hpp"

namespace narvel::markup {

std::string render_plain(const Document& doc, LinkTable& links);
std::string render_plain(const std::string& markup, LinkTable& links);

// A sound text (core/sound_text.hpp) for a person: sounds as they
// stand, stops in words ("stopped", "channel 2 stopped"), joined by "; ".
// `channel` is the channel a command without one means.
std::string describe_sound(const std::string& text, int channel = -1);

} // namespace narvel::markup
