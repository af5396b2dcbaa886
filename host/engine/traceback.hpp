// Tracebacks as a game's author reads them: the game's own frames first.
#pragma once

#include <string>

namespace narvel {

// Reorders the frames of a Lua traceback ("MESSAGE\nstack traceback:\n\t...")
// so that the frames of the game come first, then, under a line of their
// own, those of the runtime, the boot script and C. A text that is no
// traceback comes back unchanged.
std::string game_frames_first(const std::string& traceback);

} // namespace narvel
