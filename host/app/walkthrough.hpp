// Walkthrough tests: a script of commands played against a game with a fixed
// seed, with checks of the answers. The format is in docs/tools.md:
//
//   # the opening screen
//   title: The shore
//   > act seaweed
//   contains: Something glints
//   > act key
//   inventory: key
//
// Checks under a command apply to its answer; those before the first command
// to the opening screen.
#pragma once

#include "engine/game.hpp"

#include <iosfwd>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace narvel::walkthrough {

struct Check {
    enum class Kind { contains, lacks, matches, title, inventory };
    Kind kind;
    std::string value;
    std::regex pattern; // for matches
    int line = 0;
};

struct Step {
    std::string command; // empty for the opening screen
    int line = 0;
    std::vector<Check> checks;
};

struct Script {
    std::string name;
    std::vector<Step> steps; // the first is the opening screen
};

// Reads a script; answers the message of the first fault ("NAME:LINE: ...").
std::optional<std::string> parse(const std::string& name, std::istream& in, Script& script);

// What a person sees of an answer, as the checks read it.
struct Seen {
    std::string text;      // without markup and link numbers
    std::string title;     // the title panel, trimmed
    std::string inventory; // the inventory's entries joined by " | "
};

struct Failure {
    int line;            // of the check
    std::string message; // what was expected and what came, ending in a line break
};

// The failures of the checks of `step` against `seen`.
std::vector<Failure> failures(const Step& step, const Seen& seen);

// Plays the script from the start of the game; prints its failures and a
// summary to `out`; answers the number of failures.
int play(Game& game, bool first, const Script& script, std::ostream& out);

} // namespace narvel::walkthrough
