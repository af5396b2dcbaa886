// Where narvel finds its runtime and keeps a game's saves.
#pragma once

#include <string>

namespace narvel::locations {

// The runtime folder: `override_dir` when given, else share/narvel/vorn
// beside an installed program, else the source tree's vorn/.
std::string vorn_dir(const std::string& override_dir);

// The folder of the installed games, else the source tree's games/.
std::string games_dir(const std::string& vorn_dir);

// The default save folder of the game in `game_dir`:
// $XDG_DATA_HOME (or ~/.local/share) / narvel/saves/<game folder name>.
std::string default_save_dir(const std::string& game_dir);

// The language: `option`, else the first two letters of LC_ALL, LC_MESSAGES
// or LANG, else "en".
std::string language(const std::string& option);

} // namespace narvel::locations
