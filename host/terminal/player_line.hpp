// What a line that the player typed asks for: a host command ("/save x"),
// a click on a link ("3"), one link used on another ("3 5", "3 on 5"), or a
// command string passed to the game as it stands.
#pragma once

#include <string>

namespace narvel::terminal {

struct PlayerLine {
    enum class Kind { empty, host, click, use, game };
    Kind kind = Kind::empty;
    std::string name;     // host: the command word without "/"
    std::string argument; // host: the rest, trimmed; game: the whole line
    int first = 0, second = 0;
};

PlayerLine read_player_line(const std::string& line);

} // namespace narvel::terminal
