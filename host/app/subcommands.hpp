// Subcommands: "narvel NAME ARGS...", tools that run a game for its author
// rather than play it (walkthrough tests, lint). Each one is a file that
// registers itself with a static SubcommandRegistration; run_program hands
// it the command line from its name on.
#pragma once

#include <functional>
#include <string>

namespace narvel {

// argv[0] is the subcommand's name; answers the program's exit code.
using SubcommandRun = std::function<int(int argc, char** argv)>;

class SubcommandRegistration {
public:
    SubcommandRegistration(const std::string& name, SubcommandRun run);
};

// The subcommand registered under `name`, or an empty function.
SubcommandRun find_subcommand(const std::string& name);

} // namespace narvel
