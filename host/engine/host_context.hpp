// A player with one world of their own, for what drives a single engine that
// never restarts (the host's tests, benchmarks, tools): both parts in one
// object. A game that restarts (engine/game.hpp) keeps the player's part and
// makes each world's afresh.
#pragma once

#include "context/player.hpp"
#include "context/world.hpp"

namespace narvel {

class HostContext : public PlayerContext, public WorldContext {};

} // namespace narvel
