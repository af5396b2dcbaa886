// The program: options in, exit code out.
#pragma once

#include "app/options.hpp"
#include "engine/game.hpp"

#include <functional>

namespace narvel {

int run_program(int argc, char** argv);

// Checks the game folder of `o`, prepares the host as for playing, enters the
// folder and runs `run` with the game (not yet started); answers its exit
// code, or 2 after a message when the game cannot be prepared.
int with_game(const Options& o, const std::function<int(Game&)>& run);

} // namespace narvel
