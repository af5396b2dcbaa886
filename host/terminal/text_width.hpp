// How many terminal columns UTF-8 text takes.
#pragma once

#include <string>
#include <vector>

namespace narvel::terminal {

// Makes the C library's character tables UTF-8 aware, so that wcwidth knows
// wide and combining characters even when the locale is plain "C".
void use_utf8_character_tables();

// Columns of one code point: 0 for combining marks and controls, 2 for wide
// characters.
int code_point_width(char32_t c);

int display_width(const std::string& utf8);

// The text cut into its characters (UTF-8 sequences), each with its width.
struct Character {
    std::string bytes;
    int width;
};
std::vector<Character> characters(const std::string& utf8);

} // namespace narvel::terminal
