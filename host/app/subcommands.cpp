#include "app/subcommands.hpp"

#include <map>

namespace narvel {

namespace {

// A function-local static: registrations run during static initialisation,
// in no fixed order across files.
std::map<std::string, SubcommandRun>& registry()
{
    static std::map<std::string, SubcommandRun> subcommands;
    return subcommands;
}

} // namespace

SubcommandRegistration::SubcommandRegistration(const std::string& name, SubcommandRun run)
{
    registry()[name] = std::move(run);
}

SubcommandRun find_subcommand(const std::string& name)
{
    auto it = registry().find(name);
    return it == registry().end() ? SubcommandRun() : it->second;
}

} // namespace narvel
