/*
 * Sorts one typed line by trying the narrowest shapes first: blank, slash command, one number, two
 * numbers. What fits none of them goes to the game as text, so a typing slip is left for the game
 * to answer.
 */
#include "terminal/player_line.hpp"

#include <cctype>
#include <sstream>
#include <vector>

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

bool is_number(const std::string& w)
{
    // Six digits at most keep std::stoi within int; a longer run such as "1234567" goes to the
    // game as text.
    if (w.empty() || w.size() > 6)
        return false;
    for (char c : w)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

PlayerLine read_player_line(const std::string& raw)
{
    PlayerLine out;
    std::string line = trim(raw);
    if (line.empty())
        return out;
    // A letter must follow the slash, so "/" alone or "/5" is game text.
    if (line[0] == '/' && line.size() > 1 && std::isalpha(static_cast<unsigned char>(line[1]))) {
        size_t blank = line.find_first_of(" \t");
        out.kind = PlayerLine::Kind::host;
        // The index counts the slash: in "/save x" the blank is at 5, leaving four characters for
        // "save".
        out.name = line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
        out.argument = blank == std::string::npos ? "" : trim(line.substr(blank));
        return out;
    }
    std::vector<std::string> w = words(line);
    if (w.size() == 1 && is_number(w[0])) {
        out.kind = PlayerLine::Kind::click;
        out.first = std::stoi(w[0]);
        return out;
    }
    bool pair = w.size() == 2 && is_number(w[0]) && is_number(w[1]);
    bool with_on = w.size() == 3 && is_number(w[0]) && w[1] == "on" && is_number(w[2]);
    if (pair || with_on) {
        out.kind = PlayerLine::Kind::use;
        out.first = std::stoi(w[0]);
        // The last word is the second link in both "3 5" and "3 on 5".
        out.second = std::stoi(w.back());
        return out;
    }
    out.kind = PlayerLine::Kind::game;
    out.argument = line;
    return out;
}

} // namespace narvel::terminal
