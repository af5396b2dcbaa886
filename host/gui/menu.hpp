// The engine's menu over the game: resume, save (into a slot, new or old),
// load (the list of saves), restart, quit and the sound volume; and the
// questions the player answers in the window (resume the autosave, start
// again). Its pages are markup with links of their own ("@menu ..."), laid
// out and drawn like the game's text in the menu's font and colours.
#pragma once

#include "gui/panels.hpp"
#include "gui/text_layout.hpp"
#include "gui/theme.hpp"

#include <string>
#include <vector>

namespace narvel::gui {

struct SaveEntry {
    std::string slot;
    std::string when; // "2027-01-03 22:40"
    std::string name; // the game's name in the save, may be empty
};

class Menu {
public:
    enum class Page { closed, main, save, load, restart, resume };

    bool open() const { return page_ != Page::closed; }
    Page page() const { return page_; }
    void show(Page page, std::vector<SaveEntry> saves = {}, bool can_save = true);
    void close() { page_ = Page::closed; }
    void set_volume(int percent) { volume_ = percent; }
    void set_message(std::string text) { message_ = std::move(text); }

    // The page as markup, with its links.
    std::string markup() const;

    void lay_out(const Theme& theme, const Geometry& g, Fonts& fonts);
    void draw(PixelBuffer& canvas, int hot_link) const;
    // The target of the menu's link under a point ("@menu save"), "" when
    // none; `inside` tells whether the point is on the menu at all.
    std::string hit(int x, int y, bool& inside, int* link = nullptr) const;
    std::optional<Area> link_box(const std::string& text) const;
    int link_count() const { return static_cast<int>(layout_.links.size()); }
    std::string target(int link) const
    {
        return link >= 0 && link < link_count() ? layout_.links[static_cast<size_t>(link)].target : "";
    }

private:
    Page page_ = Page::closed;
    std::vector<SaveEntry> saves_;
    bool can_save_ = true;
    int volume_ = 100;
    std::string message_;
    Theme theme_;
    Area box_;
    int pad_ = 8;
    Layout layout_;
    std::string laid_out_;
};

// The slot a new save goes into: "save-1", "save-2", ... the first not taken.
std::string new_slot_name(const std::vector<SaveEntry>& saves);

} // namespace narvel::gui
