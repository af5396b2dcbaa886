#include "terminal/links.hpp"

namespace narvel::terminal {

void LinkBook::clear() { table_.clear(); }

int LinkBook::number_for(const std::string& target, const std::string& text) { return table_.number(target, text); }

bool LinkBook::known(int number) const { return table_.target(number).has_value(); }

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
    return table_.use(first, second, generation_ == Generation::vorn2);
}

} // namespace narvel::terminal
