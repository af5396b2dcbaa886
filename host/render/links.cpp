#include "render/links.hpp"

#include <algorithm>
#include <regex>

namespace narvel::markup {

namespace {

// "WORD ARG" split at the first blank; ARG empty when there is none.
std::pair<std::string, std::string> split_target(const std::string& target)
{
    size_t blank = target.find(' ');
    if (blank == std::string::npos)
        return {target, ""};
    return {target.substr(0, blank), target.substr(blank + 1)};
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
    if (arg.empty())
        return target;
    if (word == "go" || word == "use" || word == "act")
        return word + " " + arg;
    if (word == "obj/act")
        return "act " + arg;
    return target;
}

std::string use_command(const std::string& first, const std::string& second)
{
    auto a = split_target(first).second;
    auto b = split_target(second).second;
    return "use " + (a.empty() ? first : a) + "," + (b.empty() ? second : b);
}

} // namespace narvel::markup
