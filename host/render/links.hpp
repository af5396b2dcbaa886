// The numbers a text front-end shows after links, and what typing them
// sends: one number acts like a click on that link, two numbers ("3 5" or
// "3 on 5") like using the first on the second.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace narvel::markup {

// What a typed line means for the links on the screen: the command to send
// (`command`), a message for the player when the line names links that are
// not there or cannot be used so (`problem`), or neither when the line is
// none of the link forms and goes to the game as typed.
struct TypedLinks {
    std::optional<std::string> command;
    std::string problem;
};

// The link numbers of a typed line of one of the number forms: "N" (a
// click: no `second`), "N M" or "N on M" (a use); nullopt for any other
// line. A number has at most six digits.
struct LinkNumbers {
    int first = 0;
    std::optional<int> second;
};
std::optional<LinkNumbers> typed_numbers(const std::string& typed);

// Whether the link with `target` can take part in a use of one thing on
// another: a thing's link; never a way, nor a menu's or a code's act link.
// `legacy`: a vorn2 target.
bool usable(const std::string& target, bool legacy);

class LinkTable {
public:
    // The number of a link target; a target shown again keeps its number.
    // `text` is what the screen shows for it (the first one shown counts).
    int number(const std::string& target, const std::string& text = "");
    std::optional<std::string> target(int number) const;
    void clear()
    {
        targets_.clear();
        texts_.clear();
    }
    size_t size() const { return targets_.size(); }
    // The shown texts of the links, for completion.
    const std::vector<std::string>& texts() const { return texts_; }

    // The command for a typed "N", "N M" or "N on M"; nullopt when `typed`
    // is not that or names a number that is not shown.
    std::optional<std::string> command_for(const std::string& typed) const;

    // Reads "N", "N M", "N on M", and "act X", "go X", "use X", "use X Y",
    // "use X on Y", "use X,Y", where X and Y are link numbers or names the
    // screen shows (in any case, or a prefix of one name only). `legacy`:
    // the targets are the vorn2 runtime's, where a thing's link is a bare
    // number. A line of a command word whose names are not on the screen is
    // left to the game (it knows its objects by their own names).
    TypedLinks read(const std::string& typed, bool legacy) const;

    // The command for using the link `first` on the link `second`; nullopt
    // when either is unknown or cannot take part in a use (a way, a menu).
    std::optional<std::string> use(int first, int second, bool legacy) const;

private:
    enum class Role { act, go, use };
    std::optional<int> find(const std::string& name, Role role, bool legacy) const;
    bool plays(int number, Role role, bool legacy) const;

    std::vector<std::string> targets_;
    std::vector<std::string> texts_;
};

// The command one click on a link with `target` sends: "go N" for a go link,
// "act N" for act and obj/act links, "use N" for an inventory link; a
// target of another form is sent as it stands.
std::string click_command(const std::string& target);

// The command for using the thing of `first` on the thing of `second`.
std::string use_command(const std::string& first, const std::string& second);

// The shown text of every link of a parsed text, by its index in
// Document::links (declared here for the front-ends that number links).
struct Document;
std::vector<std::string> link_texts(const Document& doc);

} // namespace narvel::markup
