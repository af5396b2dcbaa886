/*
 * Keeps a name-to-function table that registrations fill and find_frontend reads.
 */
#include "frontend/frontend.hpp"

#include <map>

namespace narvel {

namespace {

std::map<std::string, FrontendRun>& registry()
{
    // Built on first use, so static registrations in other source files can run in any order.
    static std::map<std::string, FrontendRun> frontends;
    return frontends;
}

} // namespace

FrontendRegistration::FrontendRegistration(const std::string& name, FrontendRun run)
{
    registry()[name] = std::move(run);
}

FrontendRun find_frontend(const std::string& name)
{
    auto it = registry().find(name);
    return it == registry().end() ? FrontendRun() : it->second;
}

} // namespace narvel
