#include "terminal/links.hpp"

namespace narvel::terminal {

namespace {

// The command word of a target: "go", "act", "obj/act", "use"; empty for a
// vorn2 target that is a bare object number.
std::string word_of(const std::string& target)
{
    size_t blank = target.find(' ');
    return blank == std::string::npos ? "" : target.substr(0, blank);
}

} // namespace

void LinkBook::clear()
{
    table_.clear();
}

int LinkBook::number_for(const std::string& target)
{
    return table_.number(target);
}

bool LinkBook::known(int number) const
{
    return table_.target(number).has_value();
}

std::optional<std::string> LinkBook::click(int number) const
{
    auto target = table_.target(number);
    if (!target)
        return std::nullopt;
    return markup::click_command(*target);
}

// A way or a menu cannot be picked up and used, so the host's two clicks
// would never make a use of them.
std::optional<std::string> LinkBook::use(int first, int second) const
{
    auto a = table_.target(first);
    auto b = table_.target(second);
    if (!a || !b)
        return std::nullopt;
    auto usable = [this](const std::string& target) {
        std::string word = word_of(target);
        if (generation_ == Generation::vorn2)
            return word != "go" && word != "act";
        return word == "use" || word == "obj/act";
    };
    if (!usable(*a) || !usable(*b))
        return std::nullopt;
    return markup::use_command(*a, *b);
}

} // namespace narvel::terminal
