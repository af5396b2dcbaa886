// Lays markup out in lines of a given width: words wrap at blanks, lines are
// aligned as their tags ask, tab positions are honoured, and every link gets
// its number shown after its text.
#pragma once

#include "render/markup.hpp"

#include <functional>
#include <string>
#include <vector>

namespace narvel::terminal {

// The character attributes a terminal can show.
struct Attributes {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;

    bool operator==(const Attributes&) const = default;
};

enum class Role { plain, link, link_number, picture };

struct Span {
    std::string text;
    Attributes attributes;
    Role role = Role::plain;
};

using Line = std::vector<Span>;

// Answers the number shown for the link of index `i` in Document::links.
using LinkNumbering = std::function<int(size_t i)>;

std::vector<Line> lay_out(const markup::Document& doc, int width, const LinkNumbering& number_of);

// The column a tab position stands for: "50%" of the width, or a position
// in pixels of a window 800 pixels wide, scaled to the terminal.
int tab_column(const std::string& position, int width);

int line_width(const Line& line);
std::string line_text(const Line& line);

} // namespace narvel::terminal
