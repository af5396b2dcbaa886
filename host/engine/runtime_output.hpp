// Where the runtime's standard output goes. The runtime writes there by
// design (objects deleted at a game's end, warnings, a game's print); a
// front-end that owns the real stdout sends it elsewhere, at the Lua level,
// before the boot script runs.
#pragma once

#include "context/player.hpp"

#include <optional>
#include <string>

struct lua_State;

namespace narvel {

// Points print, io.write's default output and io.stdout of `L` (and io.stderr
// when asked) at the target.
// Answers a message when the target cannot be opened (the output then stays
// where it was).
std::optional<std::string> redirect_runtime_output(lua_State* L, const RuntimeOutput& target);

} // namespace narvel
