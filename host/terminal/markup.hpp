// Reads the host markup that the runtime emits (tags, links, unbreakable
// words, tabs, pictures) into a flat list of pieces for the terminal layout.
#pragma once

#include <string>
#include <vector>

namespace narvel::terminal {

enum class Align { left, center, right, justify };

struct Attributes {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const Attributes&) const = default;
};

struct Piece {
    enum class Kind { text, newline, tab, picture };
    Kind kind = Kind::text;
    std::string text;      // text: UTF-8; picture: the picture's name
    Attributes attributes;
    Align align = Align::left;
    bool unbreakable = false; // text whose blanks must not break the line
    int link = -1;            // index into Markup::links, -1 for none
    // tab: the position as written ("120", "50%") and its alignment
    std::string tab_position;
    Align tab_align = Align::left;
};

struct Markup {
    std::vector<Piece> pieces;
    std::vector<std::string> links; // link targets, in order of appearance
};

Markup parse_markup(const std::string& text);

// The text without any tags: what a transcript or a plain listing shows.
std::string plain_text(const Markup& markup);

} // namespace narvel::terminal
