#include "render/links.hpp"

#include <algorithm>
#include <regex>

namespace narvel::markup {

namespace {

// "WORD ARG" for a target that begins with a command word; a vorn2 target
// without one ("05", or "05,hall" with a link argument that may hold blanks)
// is all ARG.
std::pair<std::string, std::string> split_target(const std::string& target)
{
    size_t blank = target.find(' ');
    if (blank != std::string::npos) {
        std::string word = target.substr(0, blank);
        if (word == "go" || word == "act" || word == "use" || word == "obj/act")
            return {word, target.substr(blank + 1)};
    }
    return {"", target};
}

// The thing a target names, without the arguments a vorn2 link carries for
// its click ("05,hall" names 05).
std::string thing_of(const std::string& target)
{
    std::string arg = split_target(target).second;
    return arg.substr(0, arg.find(','));
}

} // namespace

int LinkTable::number(const std::string& target)
{
    auto it = std::find(targets_.begin(), targets_.end(), target);
    if (it != targets_.end())
        return static_cast<int>(it - targets_.begin()) + 1;
    targets_.push_back(target);
    return static_cast<int>(targets_.size());
}

std::optional<std::string> LinkTable::target(int number) const
{
    if (number < 1 || number > static_cast<int>(targets_.size()))
        return std::nullopt;
    return targets_[static_cast<size_t>(number - 1)];
}

std::optional<std::string> LinkTable::command_for(const std::string& typed) const
{
    // At most six digits, as in the terminal player: a longer number is no
    // link number (and would overflow stoi), so it goes to the game as typed.
    static const std::regex one(R"(\s*(\d{1,6})\s*)");
    static const std::regex two(R"(\s*(\d{1,6})\s+(?:on\s+)?(\d{1,6})\s*)");
    std::smatch m;
    if (std::regex_match(typed, m, one)) {
        auto t = target(std::stoi(m[1].str()));
        return t ? std::optional(click_command(*t)) : std::nullopt;
    }
    if (std::regex_match(typed, m, two)) {
        auto a = target(std::stoi(m[1].str()));
        auto b = target(std::stoi(m[2].str()));
        if (!a || !b)
            return std::nullopt;
        return use_command(*a, *b);
    }
    return std::nullopt;
}

std::string click_command(const std::string& target)
{
    auto [word, arg] = split_target(target);
    if (word.empty() || arg.empty())
        return target;
    if (word == "obj/act")
        return "act " + arg;
    return word + " " + arg;
}

std::string use_command(const std::string& first, const std::string& second)
{
    return "use " + thing_of(first) + "," + thing_of(second);
}

} // namespace narvel::markup
