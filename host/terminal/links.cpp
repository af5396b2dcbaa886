#include "terminal/links.hpp"

namespace narvel::terminal {

namespace {

struct Target {
    std::string word;   // "go", "act", "obj/act", "use", or empty
    std::string object; // what the word acts on
};

Target split(const std::string& target)
{
    size_t blank = target.find(' ');
    if (blank == std::string::npos)
        return {"", target};
    return {target.substr(0, blank), target.substr(blank + 1)};
}

} // namespace

void LinkBook::clear()
{
    targets_.clear();
    numbers_.clear();
}

int LinkBook::number_for(const std::string& target)
{
    auto it = numbers_.find(target);
    if (it != numbers_.end())
        return it->second;
    targets_.push_back(target);
    int number = static_cast<int>(targets_.size());
    numbers_[target] = number;
    return number;
}

const std::string* LinkBook::target(int number) const
{
    if (number < 1 || number > static_cast<int>(targets_.size()))
        return nullptr;
    return &targets_[number - 1];
}

bool LinkBook::known(int number) const
{
    return target(number) != nullptr;
}

std::optional<std::string> LinkBook::click(int number) const
{
    const std::string* t = target(number);
    if (!t)
        return std::nullopt;
    if (generation_ == Generation::vorn2)
        return *t; // vorn2 targets are whole command lines
    Target parts = split(*t);
    if (parts.word == "obj/act")
        return "act " + parts.object;
    return *t;
}

std::optional<std::string> LinkBook::use(int first, int second) const
{
    const std::string* a = target(first);
    const std::string* b = target(second);
    if (!a || !b)
        return std::nullopt;
    Target pa = split(*a), pb = split(*b);
    auto usable = [this](const Target& t) {
        if (generation_ == Generation::vorn2)
            return t.word != "go" && t.word != "act";
        return t.word == "use" || t.word == "obj/act";
    };
    if (!usable(pa) || !usable(pb))
        return std::nullopt;
    return "use " + pa.object + "," + pb.object;
}

} // namespace narvel::terminal
