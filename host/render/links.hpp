// The numbers a text front-end shows after links, and what typing them
// sends: one number acts like a click on that link, two numbers ("3 5" or
// "3 on 5") like using the first on the second.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace narvel::markup {

class LinkTable {
public:
    // The number of a link target; a target shown again keeps its number.
    int number(const std::string& target);
    std::optional<std::string> target(int number) const;
    void clear() { targets_.clear(); }
    size_t size() const { return targets_.size(); }

    // The command for a typed "N", "N M" or "N on M"; nullopt when `typed`
    // is not that or names a number that is not shown.
    std::optional<std::string> command_for(const std::string& typed) const;

private:
    std::vector<std::string> targets_;
};

// The command one click on a link with `target` sends: "go N" for a go link,
// "act N" for act and obj/act links, "use N" for an inventory link; a
// target of another form is sent as it stands.
std::string click_command(const std::string& target);

// The command for using the thing of `first` on the thing of `second`.
std::string use_command(const std::string& first, const std::string& second);

} // namespace narvel::markup
