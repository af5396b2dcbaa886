// Turns laid-out lines into what the terminal prints: attributes and colours
// as escape sequences, or plain text when the output is no terminal.
#pragma once

#include "terminal/layout.hpp"

#include <string>

namespace narvel::terminal {

struct Palette {
    bool attributes = false; // bold, italic, underline, strike
    bool colours = false;

    // Attributes only on a terminal that takes escapes; colours also not
    // when NO_COLOR is set.
    static Palette for_output(int fd);
};

// Whether the terminal TERM names takes escape sequences: not when TERM is
// unset, empty or "dumb".
bool terminal_takes_escapes();

enum class Tone { normal, title, panel, status, error, notice };

std::string paint(const Line& line, const Palette& palette, Tone tone = Tone::normal);

// A whole message in one tone, with no markup of its own.
std::string paint_text(const std::string& text, const Palette& palette, Tone tone);

} // namespace narvel::terminal
