/*
 * Sorts a typed line by trying the forms in a fixed order: blank, host command, link numbers;
 * whatever matches none of them goes to the game.
 */
#include "terminal/player_line.hpp"

#include "render/links.hpp"

#include <cctype>

namespace narvel::terminal {

namespace {

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

PlayerLine read_player_line(const std::string& raw)
{
    PlayerLine out;
    std::string line = trim(raw);
    if (line.empty())
        return out;
    // A letter must follow the slash, so "/" or "/3" falls through to the later tests. The cast
    // keeps isalpha defined for bytes above 127.
    if (line[0] == '/' && line.size() > 1 && std::isalpha(static_cast<unsigned char>(line[1]))) {
        size_t blank = line.find_first_of(" \t");
        out.kind = PlayerLine::Kind::host;
        // For "/save x" the blank is at 5, so 4 characters from index 1 give "save".
        out.name = line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
        out.argument = blank == std::string::npos ? "" : trim(line.substr(blank));
        return out;
    }
    if (auto numbers = markup::typed_numbers(line)) {
        out.kind = numbers->second ? PlayerLine::Kind::use : PlayerLine::Kind::click;
        out.first = numbers->first;
        out.second = numbers->second.value_or(0);
        return out;
    }
    out.kind = PlayerLine::Kind::game;
    out.argument = line;
    return out;
}

} // namespace narvel::terminal
