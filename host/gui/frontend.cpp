// The window front-end: chosen with --gui.
#include "frontend/frontend.hpp"
#include "gui/player.hpp"

namespace narvel {

namespace {

int run_gui(FrontendContext& ctx)
{
    gui::Player player(ctx);
    return player.run();
}

const FrontendRegistration registration("gui", run_gui);

} // namespace

} // namespace narvel
