// Typesetting of the runtime's markup for the window: words wrapped to a
// width, lines aligned, styles, unbreakable stretches, tab positions and
// pictures in the line, and the boxes of links for the pointer.
#pragma once

#include "core/font_face.hpp"
#include "core/pixel_buffer.hpp"
#include "render/markup.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace narvel::gui {

using Picture = std::shared_ptr<const PixelBuffer>;

// The picture a name stands for (a sprite's handle or a file of the game);
// nullptr when there is none.
using PictureLoader = std::function<Picture(const std::string& name)>;

// One font of the window at its size, with the pictures of the words drawn
// in it kept, so that a screen drawn again costs no text rendering.
class Typeface {
public:
    Typeface(std::shared_ptr<FontFace> face, double line_factor);

    int line_height() const { return line_height_; }
    int space_width(const markup::Style& style);
    int advance(const std::string& text, const markup::Style& style);
    // The word drawn in white; its alpha is the coverage, so any colour can
    // be laid over it.
    Picture word(const std::string& text, const markup::Style& style);

private:
    std::shared_ptr<FontFace> face_;
    int line_height_;
    std::map<std::tuple<std::string, bool, bool, bool>, Picture> words_;
};

struct Run {
    int x = 0, y = 0, w = 0, h = 0;
    Picture pixels; // a word: white coverage; a picture: its colours
    bool is_picture = false;
    markup::Style style;
    int link = -1; // index into Layout::links
};

struct Layout {
    std::vector<Run> runs;
    std::vector<markup::Link> links;
    int width = 0;
    int height = 0;
    int anchor_y = -1; // where the text's anchor is, -1 without one

    // The link under a point of the layout, -1 when none.
    int link_at(int x, int y) const;
    // The box around every run of a link: x, y, w, h; all 0 when none.
    std::tuple<int, int, int, int> link_box(int link) const;
};

struct LayoutOptions {
    int width = 0;
    // Positions and pictures in the markup are in the game's pixels; the
    // window may have more (a high-density screen).
    double scale = 1.0;
    markup::Align align = markup::Align::left; // for lines that ask for none
};

Layout lay_out(const markup::Document& doc, Typeface& face, const PictureLoader& pictures,
               const LayoutOptions& options);

struct Colours {
    Rgba text;
    Rgba link;
    Rgba active_link;
};

// Draws the layout with its top left corner at (x, y), only inside the clip
// rectangle; the links `hot` (under the pointer) and `chosen` (picked for a
// use) in the active colour.
void draw(const Layout& layout, PixelBuffer& canvas, int x, int y, const Colours& colours, int clip_x, int clip_y,
          int clip_w, int clip_h, int hot = -1, int chosen = -1);

// Lays a picture over the canvas, clipped to a rectangle.
void draw_picture(const PixelBuffer& picture, PixelBuffer& canvas, int x, int y, int clip_x, int clip_y, int clip_w,
                  int clip_h);

} // namespace narvel::gui
