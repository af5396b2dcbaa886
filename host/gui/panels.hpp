// The panels of the window: the scene's title, its picture, the text, the
// player's messages, the ways (one column that scrolls in the text area) and
// the inventory in its own area, horizontal or vertical.
#pragma once

#include "gui/text_layout.hpp"
#include "gui/theme.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace narvel::gui {

// How the theme's screen maps onto the window's pixels: the areas stretch
// with the window (the text reflows in them), fonts and pictures grow only
// with the screen's density.
struct Geometry {
    double stretch_x = 1.0, stretch_y = 1.0; // window points per theme pixel
    double density = 1.0;                    // window pixels per window point
    int width = 800, height = 600;           // the window in pixels

    Area map(const Area& a) const;
    int map_x(double x) const { return static_cast<int>(x * stretch_x * density); }
    int map_y(double y) const { return static_cast<int>(y * stretch_y * density); }
    // A window pixel in the theme's screen pixels.
    double theme_x(int px) const { return px / (stretch_x * density); }
    double theme_y(int py) const { return py / (stretch_y * density); }
};

struct Note {
    std::string text;
    bool error = false;
};

// What the panels show, as the last answers gave it.
struct SceneContent {
    std::string title;
    std::string picture;
    std::string text;
    std::string ways;
    std::string inv;
    std::vector<Note> notes;
};

// What lies under a point of the window.
struct Hit {
    enum class Kind { none, link, scroll_up, scroll_down, inv_up, inv_down, picture };
    Kind kind = Kind::none;
    std::string target; // of a link
    bool in_inventory = false;
    int part = -1, link = -1;         // which link, for drawing it active
    int picture_x = 0, picture_y = 0; // inside the scene's picture, in its pixels
};

class Fonts {
public:
    Typeface& get(const FontChoice& choice, double density);

private:
    std::map<std::tuple<std::string, int, double>, std::unique_ptr<Typeface>> faces_;
};

class Panels {
public:
    enum Part { title = 0, text = 1, notes = 2, ways = 3, inv = 4, part_count = 5 };

    void set(SceneContent content, bool to_top);
    const SceneContent& content() const { return content_; }
    void add_note(Note note);

    // Lays everything out afresh for the theme and the window.
    void lay_out(const Theme& theme, const Geometry& g, Fonts& fonts, const PictureLoader& pictures);
    void draw(PixelBuffer& canvas, int hot_part, int hot_link, int chosen_part, int chosen_link) const;
    Hit hit(int x, int y) const;

    // Scrolls the text by `lines` lines (negative: up); answers whether it moved.
    bool scroll(int lines);
    bool scroll_pages(int pages);
    bool scroll_inventory(int lines);
    void scroll_to_end();

    // The box of the first link whose text is `text`, in window pixels; in
    // the inventory only, or first in the scene.
    std::optional<Area> link_box(const std::string& text, bool inventory_only = false) const;
    // Whether a point is on the title (a click there shows the scene again).
    bool on_title(int x, int y) const;
    // The links in the order they are shown: the scene's (title, text, notes,
    // ways), or the inventory's; each as its part and index.
    std::vector<std::pair<int, int>> links(bool inventory) const;
    std::string target(int part, int link) const;
    // Scrolls so that the link is in view.
    void reveal(int part, int link);
    std::optional<Area> picture_box() const;

private:
    struct Block {
        Part part;
        Layout layout;
        int y = 0; // within the column
    };

    int max_scroll() const;
    int max_inv_scroll() const;
    void draw_arrows(PixelBuffer& canvas, const Panel& p, const Area& a, bool up, bool down, const Picture& up_pic,
                     const Picture& down_pic) const;
    Area up_button(const Panel& p, const Area& a, const Picture& pic) const;
    Area down_button(const Panel& p, const Area& a, const Picture& pic) const;

    SceneContent content_;
    Theme theme_;
    Geometry geometry_;
    Area win_, inv_;
    std::vector<Block> column_;
    Picture picture_; // the scene's picture as drawn
    int picture_y_ = 0, picture_x_ = 0;
    double picture_scale_ = 1.0;
    Picture scaled_, scaled_from_; // the last picture scaled, and from what
    double scaled_by_ = 0;
    int column_height_ = 0;
    Layout inventory_;
    int line_height_ = 16, inv_line_height_ = 16;
    int scroll_ = 0, inv_scroll_ = 0;
    bool to_top_ = true;
    Picture up_, down_, inv_up_, inv_down_;
};

} // namespace narvel::gui
