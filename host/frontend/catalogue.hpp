// The list of games in the games folder, offered when narvel is started
// without a game folder.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace narvel::catalogue {

struct Game {
    std::string folder; // the folder's name in the games folder
    std::string path;   // games folder / folder
    std::string name;   // the name to show, in the chosen language
};

// The folder of the tutorial, which the list always puts first.
inline constexpr const char* tutorial_folder = "bundled";

// The name a main file gives its game in `lang`: the header comment line
// "$Name(LANG):NAME$" when there is one, else "$Name:NAME$", else nothing.
// Only the comment lines at the top of the file are read.
std::optional<std::string> game_name(const std::string& main_file, const std::string& lang);

// The games in `games_dir` (folders holding main3.lua or main.lua), named in
// `lang` (the folder's name when the game names itself in no header line):
// the tutorial first, then the others by name. Empty when the folder is
// missing or holds no game.
std::vector<Game> list(const std::string& games_dir, const std::string& lang);

// Shows the numbered list on `out` and reads the player's choice from `in`
// until it is a number of the list; nothing at the end of the input or on an
// empty line.
std::optional<Game> choose(const std::vector<Game>& games, std::istream& in, std::ostream& out);

} // namespace narvel::catalogue
