/*
 * Builds each menu page as markup, lays it out in a centred box and turns points in that box back
 * into link targets. show() only stores the page and its saves; lay_out() makes the markup, layout
 * and box that draw(), hit() and link_box() then read. After a change of page, message or volume,
 * lay_out() has to run again before these agree with the new state.
 */
#include "gui/menu.hpp"

#include <algorithm>
#include <set>

namespace narvel::gui {

namespace {

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "\\<";
        else if (c == '>')
            out += "\\>";
        else
            out.push_back(c);
    }
    return out;
}

// The text goes in as markup, so callers pass names from saves through escaped() first.
std::string link(const std::string& action, const std::string& text)
{
    return "<a:@menu " + action + ">" + text + "</a>";
}

} // namespace

// Fills gaps: with save-1 and save-3 taken it gives save-2. The loop ends because the set of taken
// names is finite.
std::string new_slot_name(const std::vector<SaveEntry>& saves)
{
    std::set<std::string> taken;
    for (const auto& s : saves)
        taken.insert(s.slot);
    for (int n = 1;; ++n) {
        std::string slot = "save-" + std::to_string(n);
        if (!taken.count(slot))
            return slot;
    }
}

void Menu::show(Page page, std::vector<SaveEntry> saves, bool can_save)
{
    page_ = page;
    saves_ = std::move(saves);
    can_save_ = can_save;
}

// A pending message heads whichever page is open, while a closed menu gives "" even with a message
// set. can_save_ only decides whether the main page offers Save.
std::string Menu::markup() const
{
    std::string m;
    if (!message_.empty())
        m += "<i>" + escaped(message_) + "</i>\n\n";
    switch (page_) {
    case Page::closed: return "";
    case Page::main:
        m += "<b>Menu</b>\n\n";
        m += link("close", "Back to the game") + "\n";
        if (can_save_)
            m += link("save", "Save") + "\n";
        m += link("load", "Load") + "\n";
        m += link("restart", "Start again") + "\n";
        m += link("quit", "Quit") + "\n\n";
        m += "Sound: " + link("quieter", "-") + " " + std::to_string(volume_) + "% " + link("louder", "+");
        return m;
    case Page::save:
        m += "<b>Save the game</b>\n\n";
        m += link("save-new", "New save") + "\n";
        for (const auto& s : saves_)
            m += link("save-slot " + s.slot, "over " + escaped(s.slot)) + "  " + s.when +
                 (s.name.empty() ? "" : "  " + escaped(s.name)) + "\n";
        m += "\n" + link("main", "Back");
        return m;
    case Page::load:
        m += "<b>Load a saved game</b>\n\n";
        if (saves_.empty())
            m += "There are no saved games yet.\n";
        for (const auto& s : saves_)
            m += link("load-slot " + s.slot, escaped(s.slot)) + "  " + s.when +
                 (s.name.empty() ? "" : "  " + escaped(s.name)) + "\n";
        m += "\n" + link("main", "Back");
        return m;
    case Page::restart:
        m += "Start the game again from the beginning?\n\n";
        m += link("restart-yes", "Yes") + "    " + link("main", "No");
        return m;
    case Page::resume:
        m += "This game was saved when you last left it. Resume it?\n\n";
        m += link("resume-yes", "Yes") + "    " + link("resume-no", "No");
        return m;
    }
    return m;
}

void Menu::lay_out(const Theme& theme, const Geometry& g, Fonts& fonts)
{
    theme_ = theme;
    if (!open())
        return;
    Typeface& face = fonts.get(theme.menu_font, g.density);
    pad_ = std::max(4, face.line_height() / 2) + g.map_x(theme.menu_border);
    // Three fifths of the window, at least 320 where it fits, and never beyond the window less its
    // padding. With a padding of 12, a window of 1000 gives 600, one of 400 gives 320 and one of
    // 300 gives 276.
    int width = std::min(g.width - 2 * pad_, std::max(g.width * 3 / 5, std::min(g.width, 320)));
    LayoutOptions o;
    o.width = std::max(40, width - 2 * pad_);
    o.scale = g.density;
    o.align = markup::Align::center;
    laid_out_ = markup();
    layout_ = gui::lay_out(markup::parse(laid_out_), face, nullptr, o);
    int h = std::min(g.height, layout_.height + 2 * pad_);
    box_ = {(g.width - width) / 2, std::max(0, (g.height - h) / 2), width, h};
}

void Menu::draw(PixelBuffer& canvas, int hot_link) const
{
    if (!open())
        return;
    canvas.fill(box_.x, box_.y, box_.w, box_.h, theme_.menu_bg);
    int bw = std::max(0, theme_.menu_border);
    Rgba edge = theme_.menu_fg;
    canvas.fill(box_.x, box_.y, box_.w, bw, edge);
    canvas.fill(box_.x, box_.y + box_.h - bw, box_.w, bw, edge);
    canvas.fill(box_.x, box_.y, bw, box_.h, edge);
    canvas.fill(box_.x + box_.w - bw, box_.y, bw, box_.h, edge);
    Colours c{theme_.menu_fg, theme_.menu_link, theme_.menu_alink};
    gui::draw(layout_, canvas, box_.x + pad_, box_.y + pad_, c, box_.x, box_.y, box_.w, box_.h, hot_link);
}

// Takes off the same box and padding offsets that draw() adds. On the menu but off its links the
// answer is "" with `inside` true; off the menu, link_index is left untouched.
std::string Menu::hit(int x, int y, bool& inside, int* link_index) const
{
    inside = open() && box_.contains(x, y);
    if (!inside)
        return "";
    int l = layout_.link_at(x - box_.x - pad_, y - box_.y - pad_);
    if (link_index)
        *link_index = l;
    return l >= 0 ? layout_.links[static_cast<size_t>(l)].target : "";
}

std::optional<Area> Menu::link_box(const std::string& text) const
{
    if (!open())
        return std::nullopt;
    // Parses the text that was laid out, not a fresh markup(), so link numbers match layout_. A
    // link's text may be split over several pieces, which are joined before comparing.
    markup::Document doc = markup::parse(laid_out_);
    std::vector<std::string> texts(doc.links.size());
    for (const auto& p : doc.pieces)
        if (p.link >= 0)
            texts[static_cast<size_t>(p.link)] += p.text;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] != text)
            continue;
        auto [x, y, w, h] = layout_.link_box(static_cast<int>(i));
        // Where several links share a text, the first one with a visible width wins.
        if (w > 0)
            return Area{box_.x + pad_ + x, box_.y + pad_ + y, w, h};
    }
    return std::nullopt;
}

} // namespace narvel::gui
