// The command line of narvel.
#pragma once

#include "core/options.hpp"

#include <optional>

namespace narvel {

struct ParseOutcome {
    std::optional<Options> options; // empty: exit with `exit_code`
    int exit_code = 0;
};

// Parses argv; --help and --version print and ask for exit 0, errors print
// to stderr and ask for exit 2.
ParseOutcome parse_options(int argc, char** argv);

} // namespace narvel
