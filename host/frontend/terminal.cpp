// The terminal front-end: chosen when stdin is a terminal and --json is off.
#include "frontend/frontend.hpp"
#include "terminal/player.hpp"

namespace narvel {

namespace {

int run_terminal(FrontendContext& ctx)
{
    terminal::Player player(ctx.game, ctx.options);
    return player.run();
}

const FrontendRegistration registration("terminal", run_terminal);

} // namespace

} // namespace narvel
