// Front-ends: the ways of talking to a person or a program. Each front-end is
// one file that registers itself with a static FrontendRegistration; the
// program picks one by name (see app/app.cpp).
#pragma once

#include "core/options.hpp"
#include "engine/game.hpp"

#include <functional>
#include <string>

namespace narvel {

struct FrontendContext {
    Game& game;
    const Options& options;
};

// Runs a whole session; answers the program's exit code.
using FrontendRun = std::function<int(FrontendContext&)>;

class FrontendRegistration {
public:
    FrontendRegistration(const std::string& name, FrontendRun run);
};

// The front-end registered under `name`, or an empty function.
FrontendRun find_frontend(const std::string& name);

} // namespace narvel
