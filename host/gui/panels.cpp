/*
 * Lays out a scene as one scrolling column of title, picture, text, notes and ways, with the
 * inventory in an area of its own, then draws it and answers questions about points and links.
 * Content arrives through set and add_note, which leave the layout as it was; lay_out turns it
 * into blocks, fits the picture and clamps both scroll offsets. Drawing, hit tests and link
 * searches read what lay_out left, so it has to run again after new content, a new theme or a new
 * window size.
 */
#include "gui/panels.hpp"

#include "core/font_files.hpp"

#include <algorithm>
#include <cmath>

namespace narvel::gui {

namespace {

// A text made of nothing but newlines comes out empty, which lets lay_out drop its block instead
// of giving it a gap and blank lines.
std::string without_trailing_newlines(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// A panel that holds only tags is no panel.
bool blank(const Layout& l) { return l.runs.empty(); }

// Gives null for an empty name or a missing loader, so a theme without arrow pictures needs no
// special case: the callers test the result.
Picture load(const PictureLoader& pictures, const std::string& name)
{
    return name.empty() || !pictures ? nullptr : pictures(name);
}

// Escapes text of the host (a message, an error) so that it is never read as markup.
std::string escaped(const std::string& text)
{
    std::string out;
    // Angle brackets go out with a backslash before them. lay_out puts its own bold or italic tags
    // around the result afterwards, so those still work as markup.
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

} // namespace

Area Geometry::map(const Area& a) const
{
    Area out;
    out.x = map_x(a.x);
    out.y = map_y(a.y);
    // The size is the distance between the mapped edges, not the scaled width, so neighbours stay
    // flush. At a scale of 1.5, an area with x 33 and w 33 runs from 49 to 99 and is 50 wide;
    // scaling w alone gives 49 and leaves a gap before the next area.
    out.w = std::max(1, map_x(a.x + a.w) - out.x);
    out.h = std::max(1, map_y(a.y + a.h) - out.y);
    return out;
}

Typeface& Fonts::get(const FontChoice& choice, double density)
{
    // Faces are cached by their size in window pixels: size 14 at density 1.5 is 21. A tiny size
    // still asks for one pixel.
    int pixels = std::max(1, static_cast<int>(std::lround(choice.size * density)));
    auto key = std::make_tuple(choice.name, pixels, choice.height);
    auto it = faces_.find(key);
    if (it != faces_.end())
        return *it->second;
    std::string error;
    std::shared_ptr<FontFace> face = open_font(choice.name, pixels, error);
    if (!face)
        face = open_font("sans", pixels, error);
    // A substitute face is stored under the name that was asked for, so a font that cannot be
    // opened is not tried again at the next layout.
    auto made = std::make_unique<Typeface>(face, choice.height);
    // The reference is taken before the pointer moves into the map. Entries are not removed, so it
    // stays valid as long as this Fonts does.
    Typeface& ref = *made;
    faces_.emplace(key, std::move(made));
    return ref;
}

void Panels::set(SceneContent content, bool to_top)
{
    content_ = std::move(content);
    // The wish to start at the top is kept until lay_out fulfils it: a second set with to_top
    // false, before the next layout, must not cancel the first.
    to_top_ = to_top_ || to_top;
}

void Panels::add_note(Note note) { content_.notes.push_back(std::move(note)); }

// Builds the column from top to bottom with y as the running height, then the inventory, and
// settles the scroll offsets last, when both heights are known.
void Panels::lay_out(const Theme& theme, const Geometry& g, Fonts& fonts, const PictureLoader& pictures)
{
    theme_ = theme;
    geometry_ = g;
    win_ = g.map(theme.win.area);
    inv_ = g.map(theme.inv.area);
    Typeface& face = fonts.get(theme.win.font, g.density);
    line_height_ = face.line_height();
    column_.clear();
    int y = 0;
    int gap = line_height_ / 2;
    LayoutOptions o;
    o.width = win_.w;
    o.scale = g.density;

    auto add = [&](Part part, const std::string& markup_text, markup::Align align) {
        std::string t = without_trailing_newlines(markup_text);
        if (t.empty())
            return;
        o.align = align;
        Layout l = gui::lay_out(markup::parse(t), face, pictures, o);
        if (blank(l))
            return;
        // The gap goes before a block and not after it, so empty parts leave no double gaps and
        // the column ends without one.
        if (y > 0)
            y += gap;
        column_.push_back({part, std::move(l), y});
        y += column_.back().layout.height;
    };

    add(title, content_.title, markup::Align::center);

    // The scene's picture, centred, no wider than the area and at most two
    // thirds of its height, so that the text begins in view.
    picture_ = nullptr;
    picture_scale_ = 1.0;
    if (Picture pic = load(pictures, content_.picture)) {
        double s = g.density;
        // The width limit comes first, then the height limit on the result. A picture of 800 by
        // 600 at density 2 in an area of 1000 by 900: 1600 is too wide, so s becomes 1.25; 750 is
        // then more than 600, so s ends at 1.0 and the picture is used unscaled.
        if (pic->width() * s > win_.w)
            s = static_cast<double>(win_.w) / pic->width();
        if (pic->height() * s > win_.h * 2 / 3.0)
            s = std::min(s, win_.h * 2 / 3.0 / pic->height());
        if (s > 0 && std::abs(s - 1.0) > 1e-9) {
            // A picture shown again at the same size is not scaled again
            // (a sprite may have changed its pixels: those are looked at anew).
            bool sprite = content_.picture.rfind("spr:", 0) == 0;
            if (sprite || scaled_from_ != pic || scaled_by_ != s) {
                scaled_ = std::make_shared<const PixelBuffer>(pic->scaled(s, s, true));
                // Holding the source keeps it alive, so comparing pointers above is sound: no
                // other picture can turn up at the same address.
                scaled_from_ = pic;
                scaled_by_ = s;
            }
            picture_ = scaled_;
        } else
            picture_ = pic;
        // hit divides by this factor to get from the drawn picture back to the picture's own
        // pixels.
        picture_scale_ = s;
        if (y > 0)
            y += gap;
        picture_y_ = y;
        picture_x_ = (win_.w - picture_->width()) / 2;
        y += picture_->height();
    }

    add(text, content_.text, markup::Align::left);
    std::string notes_text;
    // All notes share one block, a line for each; errors are bold and the rest italic.
    for (const auto& n : content_.notes) {
        if (!notes_text.empty())
            notes_text += "\n";
        notes_text += n.error ? "<b>" + escaped(n.text) + "</b>" : "<i>" + escaped(n.text) + "</i>";
    }
    add(notes, notes_text, markup::Align::left);
    add(ways, content_.ways, markup::Align::center);
    column_height_ = y;

    up_ = load(pictures, theme.win.up_picture);
    down_ = load(pictures, theme.win.down_picture);
    inv_up_ = load(pictures, theme.inv.up_picture);
    inv_down_ = load(pictures, theme.inv.down_picture);

    inventory_ = Layout{};
    if (!theme.inv_hidden) {
        Typeface& inv_face = fonts.get(theme.inv.font, g.density);
        inv_line_height_ = inv_face.line_height();
        std::string t = without_trailing_newlines(content_.inv);
        // A horizontal inventory becomes one flowing text: two lines "lamp" and "rope" read "lamp
        // | rope". The trailing newlines are gone by now, so no separator is left hanging at the
        // end.
        if (theme.inv_horizontal) {
            std::string joined;
            for (char c : t)
                joined += c == '\n' ? std::string(" | ") : std::string(1, c);
            t = joined;
        }
        LayoutOptions io;
        io.width = inv_.w;
        io.scale = g.density;
        io.align = markup::Align::left;
        inventory_ = gui::lay_out(markup::parse(t), inv_face, pictures, io);
    }

    // The offset for an anchor puts its line at the bottom edge: block at 40, anchor at 900, line
    // height 20 and area height 600 give 360. For a short text it is negative, and the clamp below
    // brings it back to 0.
    if (to_top_) {
        scroll_ = 0;
        inv_scroll_ = 0;
        to_top_ = false;
        // A text with an anchor is shown down to it (the debugger puts one
        // after its prompt).
        for (const auto& b : column_)
            if (b.part == text && b.layout.anchor_y >= 0)
                scroll_ = b.y + b.layout.anchor_y + line_height_ - win_.h;
    }
    // This is needed without a jump to the top as well: a taller window or a shorter text can
    // leave the old offset past the new end.
    scroll_ = std::clamp(scroll_, 0, max_scroll());
    inv_scroll_ = std::clamp(inv_scroll_, 0, max_inv_scroll());
}

// Zero when the column fits the area, which also hides both arrows and makes scrolling do nothing.
int Panels::max_scroll() const { return std::max(0, column_height_ - win_.h); }

int Panels::max_inv_scroll() const { return std::max(0, inventory_.height - inv_.h); }

// Answers false at either end, so that the caller need not paint again.
bool Panels::scroll(int lines)
{
    int before = scroll_;
    scroll_ = std::clamp(scroll_ + lines * line_height_, 0, max_scroll());
    return scroll_ != before;
}

bool Panels::scroll_pages(int pages)
{
    int before = scroll_;
    // A page is one line less than the area, so the last line read stays in view: 600 high with
    // lines of 20 moves by 580. In an area lower than two lines it still moves by a line.
    int page = std::max(line_height_, win_.h - line_height_);
    scroll_ = std::clamp(scroll_ + pages * page, 0, max_scroll());
    return scroll_ != before;
}

bool Panels::scroll_inventory(int lines)
{
    int before = inv_scroll_;
    inv_scroll_ = std::clamp(inv_scroll_ + lines * inv_line_height_, 0, max_inv_scroll());
    return inv_scroll_ != before;
}

void Panels::scroll_to_end() { scroll_ = max_scroll(); }

// A button's place: the theme's, or the area's top (bottom) right corner.
Area Panels::up_button(const Panel& p, const Area& a, const Picture& pic) const
{
    // Without a picture the button is a square of 12 points, at least 8 pixels. draw_arrows and
    // hit both take the place from here, so what is drawn is what can be clicked.
    int size = std::max(8, static_cast<int>(12 * geometry_.density));
    int w = pic ? pic->width() : size, h = pic ? pic->height() : size;
    // A negative coordinate in the theme means that no place was given; both must be set to count.
    if (p.up_x >= 0 && p.up_y >= 0)
        return {geometry_.map_x(p.up_x), geometry_.map_y(p.up_y), w, h};
    return {a.x + a.w - w, a.y, w, h};
}

Area Panels::down_button(const Panel& p, const Area& a, const Picture& pic) const
{
    int size = std::max(8, static_cast<int>(12 * geometry_.density));
    int w = pic ? pic->width() : size, h = pic ? pic->height() : size;
    if (p.down_x >= 0 && p.down_y >= 0)
        return {geometry_.map_x(p.down_x), geometry_.map_y(p.down_y), w, h};
    return {a.x + a.w - w, a.y + a.h - h, w, h};
}

void Panels::draw_arrows(PixelBuffer& canvas, const Panel& p, const Area& a, bool up, bool down, const Picture& up_pic,
                         const Picture& down_pic) const
{
    auto arrow = [&](const Area& b, bool pointing_up) {
        for (int row = 0; row < b.h; ++row) {
            int r = pointing_up ? row : b.h - 1 - row;
            // The triangle widens with r from a single pixel: in a box of 12 by 12, half is 0 at
            // the tip and 5 at the base. For the down arrow r runs backwards, which turns the
            // shape over.
            int half = r * b.w / (2 * std::max(1, b.h));
            int cx = b.x + b.w / 2;
            for (int x = cx - half; x <= cx + half; ++x)
                canvas.blend(x, b.y + row, p.fg);
        }
    };
    if (up) {
        Area b = up_button(p, a, up_pic);
        if (up_pic)
            draw_picture(*up_pic, canvas, b.x, b.y, 0, 0, canvas.width(), canvas.height());
        else
            arrow(b, true);
    }
    if (down) {
        Area b = down_button(p, a, down_pic);
        if (down_pic)
            draw_picture(*down_pic, canvas, b.x, b.y, 0, 0, canvas.width(), canvas.height());
        else
            arrow(b, false);
    }
}

void Panels::draw(PixelBuffer& canvas, int hot_part, int hot_link, int chosen_part, int chosen_link) const
{
    Colours colours{theme_.win.fg, theme_.win.link, theme_.win.alink};
    for (const auto& b : column_) {
        Colours c = colours;
        if (b.part == notes) {
            // One error among the notes turns the whole block red, since a block is drawn with one
            // text colour.
            bool error = false;
            for (const auto& n : content_.notes)
                error = error || n.error;
            c.text = error ? Rgba{200, 0, 0, 255} : Rgba{96, 96, 96, 255};
        }
        // Link numbers start afresh in each layout, so a number counts only together with its
        // part; the other blocks get -1.
        int hot = b.part == hot_part ? hot_link : -1;
        int chosen = b.part == chosen_part ? chosen_link : -1;
        // A block's y counts from the column's top, so the area's origin is added and the scroll
        // offset taken off. The area itself is passed as the clip.
        gui::draw(b.layout, canvas, win_.x, win_.y + b.y - scroll_, c, win_.x, win_.y, win_.w, win_.h, hot, chosen);
    }
    if (picture_)
        draw_picture(*picture_, canvas, win_.x + picture_x_, win_.y + picture_y_ - scroll_, win_.x, win_.y, win_.w,
                     win_.h);
    // Arrows are painted after the text they may cover, and hit asks them before the links for the
    // same reason.
    draw_arrows(canvas, theme_.win, win_, scroll_ > 0, scroll_ < max_scroll(), up_, down_);
    if (!theme_.inv_hidden) {
        Colours ic{theme_.inv.fg, theme_.inv.link, theme_.inv.alink};
        gui::draw(inventory_, canvas, inv_.x, inv_.y - inv_scroll_, ic, inv_.x, inv_.y, inv_.w, inv_.h,
                  hot_part == inv ? hot_link : -1, chosen_part == inv ? chosen_link : -1);
        draw_arrows(canvas, theme_.inv, inv_, inv_scroll_ > 0, inv_scroll_ < max_inv_scroll(), inv_up_, inv_down_);
    }
}

Hit Panels::hit(int x, int y) const
{
    Hit h;
    // An arrow can be hit under the same condition that makes draw show it.
    if (scroll_ > 0 && up_button(theme_.win, win_, up_).contains(x, y)) {
        h.kind = Hit::Kind::scroll_up;
        return h;
    }
    if (scroll_ < max_scroll() && down_button(theme_.win, win_, down_).contains(x, y)) {
        h.kind = Hit::Kind::scroll_down;
        return h;
    }
    if (!theme_.inv_hidden) {
        if (inv_scroll_ > 0 && up_button(theme_.inv, inv_, inv_up_).contains(x, y)) {
            h.kind = Hit::Kind::inv_up;
            return h;
        }
        if (inv_scroll_ < max_inv_scroll() && down_button(theme_.inv, inv_, inv_down_).contains(x, y)) {
            h.kind = Hit::Kind::inv_down;
            return h;
        }
        if (inv_.contains(x, y)) {
            int link = inventory_.link_at(x - inv_.x, y - inv_.y + inv_scroll_);
            if (link >= 0) {
                h.kind = Hit::Kind::link;
                h.target = inventory_.links[static_cast<size_t>(link)].target;
                h.in_inventory = true;
                h.part = inv;
                h.link = link;
            }
            // A point in the inventory that meets no link ends here as none, even where the text
            // area lies beneath.
            return h;
        }
    }
    if (!win_.contains(x, y))
        return h;
    int cy = y - win_.y + scroll_;
    for (const auto& b : column_) {
        if (cy < b.y || cy >= b.y + b.layout.height)
            continue;
        int link = b.layout.link_at(x - win_.x, cy - b.y);
        if (link >= 0) {
            h.kind = Hit::Kind::link;
            h.target = b.layout.links[static_cast<size_t>(link)].target;
            h.part = b.part;
            h.link = link;
            return h;
        }
    }
    if (picture_) {
        int px = x - win_.x - picture_x_, py = cy - picture_y_;
        if (px >= 0 && py >= 0 && px < picture_->width() && py < picture_->height()) {
            h.kind = Hit::Kind::picture;
            // Back to the picture's own pixels: drawn at twice its size, a point 101 pixels in is
            // pixel 50.
            h.picture_x = static_cast<int>(px / picture_scale_);
            h.picture_y = static_cast<int>(py / picture_scale_);
        }
    }
    return h;
}

std::optional<Area> Panels::link_box(const std::string& wanted, bool inventory_only) const
{
    // The link's text is what its pieces say; the runs only hold pictures of
    // words, so the words are found through the markup again.
    auto search = [&](const std::string& source, const Layout& l, int ox, int oy) -> std::optional<Area> {
        markup::Document doc = markup::parse(without_trailing_newlines(source));
        // A link's text may be split over several pieces, for instance where its style changes, so
        // they are joined before the comparison.
        std::vector<std::string> texts(doc.links.size());
        for (const auto& p : doc.pieces)
            if (p.link >= 0 && (p.kind == markup::Piece::Kind::text || p.kind == markup::Piece::Kind::nobreak))
                texts[static_cast<size_t>(p.link)] += p.text;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] != wanted)
                continue;
            auto [x, y, w, h] = l.link_box(static_cast<int>(i));
            // A link without any width on the screen is passed over, and the search goes on to the
            // next one with the same text.
            if (w > 0)
                return Area{ox + x, oy + y, w, h};
        }
        return std::nullopt;
    };
    for (const auto& b : column_) {
        if (inventory_only)
            break;
        // Notes have no single source text, so they get an empty one and are skipped.
        const std::string& source = b.part == title  ? content_.title
                                    : b.part == text ? content_.text
                                    : b.part == ways ? content_.ways
                                                     : std::string();
        if (source.empty())
            continue;
        if (auto a = search(source, b.layout, win_.x, win_.y + b.y - scroll_))
            return a;
    }
    std::string inv_source = content_.inv;
    if (theme_.inv_horizontal) {
        // Joined just as in lay_out, so that the markup parsed here is the text that the
        // inventory's layout was made from.
        std::string joined;
        for (char c : without_trailing_newlines(inv_source))
            joined += c == '\n' ? std::string(" | ") : std::string(1, c);
        inv_source = joined;
    }
    if (!theme_.inv_hidden)
        if (auto a = search(inv_source, inventory_, inv_.x, inv_.y - inv_scroll_))
            return a;
    return std::nullopt;
}

bool Panels::on_title(int x, int y) const
{
    if (!win_.contains(x, y))
        return false;
    // Into the column's coordinates, as in hit, so a title that is scrolled away is not found.
    int cy = y - win_.y + scroll_;
    for (const auto& b : column_)
        if (b.part == title && cy >= b.y && cy < b.y + b.layout.height)
            return true;
    return false;
}

std::vector<std::pair<int, int>> Panels::links(bool in_inventory) const
{
    std::vector<std::pair<int, int>> out;
    auto add = [&](int part, const Layout& l) {
        // In the order of their first words on the screen.
        std::vector<int> seen;
        // A link of several words or lines has several runs; it is listed once, at its first.
        for (const auto& r : l.runs)
            if (r.link >= 0 && std::find(seen.begin(), seen.end(), r.link) == seen.end())
                seen.push_back(r.link);
        for (int link : seen)
            out.emplace_back(part, link);
    };
    if (in_inventory) {
        if (!theme_.inv_hidden)
            add(inv, inventory_);
        return out;
    }
    for (const auto& b : column_)
        add(b.part, b.layout);
    return out;
}

std::string Panels::target(int part, int link) const
{
    const Layout* l = nullptr;
    if (part == inv)
        l = &inventory_;
    for (const auto& b : column_)
        if (b.part == part)
            l = &b.layout;
    // A part that is not laid out, or a number outside its links, gives an empty target.
    if (!l || link < 0 || link >= static_cast<int>(l->links.size()))
        return "";
    return l->links[static_cast<size_t>(link)].target;
}

void Panels::reveal(int part, int link)
{
    if (part == inv) {
        auto [x, y, w, h] = inventory_.link_box(link);
        (void)x, (void)w;
        // Scrolls as little as needed: a link above the view goes to its top edge, one below to
        // its bottom edge. With a view of 300 at offset 0, a link at 500 that is 20 high gives
        // 220.
        if (y < inv_scroll_)
            inv_scroll_ = y;
        else if (y + h > inv_scroll_ + inv_.h)
            inv_scroll_ = std::min(max_inv_scroll(), y + h - inv_.h);
        return;
    }
    for (const auto& b : column_) {
        if (b.part != part)
            continue;
        auto [x, y, w, h] = b.layout.link_box(link);
        (void)x, (void)w;
        y += b.y;
        if (y < scroll_)
            scroll_ = y;
        else if (y + h > scroll_ + win_.h)
            scroll_ = std::min(max_scroll(), y + h - win_.h);
    }
}

std::optional<Area> Panels::picture_box() const
{
    if (!picture_)
        return std::nullopt;
    // Not clipped to the text area: a picture that is scrolled away gives a box outside it.
    return Area{win_.x + picture_x_, win_.y + picture_y_ - scroll_, picture_->width(), picture_->height()};
}

} // namespace narvel::gui
