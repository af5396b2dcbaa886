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
// Text of the game as a person may see it on a terminal: control characters
// become their visible symbols (ESC as "␛", U+2400 and on; DEL as "␡"),
// C1 controls and bytes that are no UTF-8 become "�", a carriage return is
// dropped and a tab is a blank. Line breaks stay. The players print only what
// they render themselves, so a game cannot colour the terminal, move its
// cursor or set its title.
std::string visible_text(const std::string& text);

std::string describe_sound(const std::string& text, int channel = -1);

} // namespace narvel::markup
