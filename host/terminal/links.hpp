// The numbers the player types for links. A number stays valid until the
// game makes its next step, as the runtime's own link numbers do.
#pragma once

#include "engine/engine.hpp"
#include "render/links.hpp"

#include <optional>
#include <string>

namespace narvel::terminal {

class LinkBook {
public:
    explicit LinkBook(Generation generation)
        : generation_(generation)
    {
    }

    // After a step, a start or a load: the old links are gone.
    void clear();

    // The number shown for a link target; a target seen before keeps its
    // number. `text`: what the screen shows for it.
    int number_for(const std::string& target, const std::string& text = "");

    bool known(int number) const;

    // The command a click on the link sends.
    std::optional<std::string> click(int number) const;

    // The command for using the link `first` on the link `second`; empty when
    // either is unknown or cannot take part in a use (a way or a menu).
    std::optional<std::string> use(int first, int second) const;

    // A typed line read against the links on the screen.
    markup::TypedLinks read(const std::string& typed) const
    {
        return table_.read(typed, generation_ == Generation::vorn2);
    }

    // The names shown for the links, for completion.
    const std::vector<std::string>& names() const { return table_.texts(); }

private:
    Generation generation_;
    markup::LinkTable table_;
};

} // namespace narvel::terminal
