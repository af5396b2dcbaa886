/*
 * Turns marked-up text into positioned runs and paints them. lay_out first flattens the document
 * into atoms that already carry their pixels and sizes, then feeds them to a LineBuilder, which
 * gathers one line at a time and appends its runs to the Layout once the line is complete. Words
 * come from the Typeface, which keeps their white renderings, so a colour is chosen only in draw.
 * The finished Layout answers pointer questions in its own coordinates; draw adds the offset and
 * clips.
 */
#include "gui/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace narvel::gui {

namespace {

// The strike flag is not passed on: draw paints that line itself over the finished word.
TextStyle text_style(const markup::Style& s)
{
    TextStyle t;
    t.bold = s.bold;
    t.italic = s.italic;
    t.underline = s.underline;
    return t;
}

// What the lines are made of: words (never broken), blanks (where lines may
// break), line breaks, tab stops and pictures.
struct Atom {
    enum class Kind { word, blank, line_break, tab, picture, floating, anchor } kind = Kind::word;
    std::string text;
    // For a tab, how the text after it sits at the position; for a floating picture, its side.
    std::string option;
    markup::Style style;
    int link = -1;
    // Null for blanks, breaks, tabs and anchors, and for words when the typeface has no font;
    // finish makes no run from such an atom.
    Picture pixels;
    int w = 0;
    int h = 0;
};

// Measures everything up front, so that breaking lines is a matter of adding widths. Each space
// becomes an atom of its own, which lets justified lines widen the gaps one by one.
std::vector<Atom> atoms_of(const markup::Document& doc, Typeface& face, const PictureLoader& pictures, double scale,
                           int width)
{
    std::vector<Atom> atoms;
    auto word = [&](const markup::Piece& p, std::string text) {
        Atom a;
        a.kind = Atom::Kind::word;
        a.style = p.style;
        a.link = p.link;
        a.pixels = face.word(text, p.style);
        // The advance leaves out the slant, so it can differ from the width of the rendered
        // picture: the next atom is placed by the advance, while the run's box takes the picture's
        // width.
        a.w = face.advance(text, p.style);
        a.h = face.line_height();
        a.text = std::move(text);
        atoms.push_back(std::move(a));
    };
    for (const auto& p : doc.pieces) {
        switch (p.kind) {
        case markup::Piece::Kind::text: {
            size_t i = 0;
            while (i < p.text.size()) {
                char c = p.text[i];
                if (c == '\n') {
                    Atom a;
                    a.kind = Atom::Kind::line_break;
                    a.style = p.style;
                    atoms.push_back(a);
                    ++i;
                } else if (c == ' ' || c == '\t') {
                    Atom a;
                    a.kind = Atom::Kind::blank;
                    a.style = p.style;
                    a.link = p.link;
                    // A tab character in the text is just a wide blank: with a space of 5 pixels
                    // it takes 20. Only the tab piece moves to a position.
                    a.w = face.space_width(p.style) * (c == '\t' ? 4 : 1);
                    a.h = face.line_height();
                    atoms.push_back(a);
                    ++i;
                } else {
                    // The character at i is no separator, so the word has at least one character
                    // and the loop moves on.
                    size_t j = p.text.find_first_of(" \t\n", i);
                    if (j == std::string::npos)
                        j = p.text.size();
                    word(p, p.text.substr(i, j - i));
                    i = j;
                }
            }
            break;
        }
        case markup::Piece::Kind::nobreak:
            // Blanks inside the text stay part of one word atom, so neither wrapping nor
            // justifying touches them.
            if (!p.text.empty())
                word(p, p.text);
            break;
        case markup::Piece::Kind::picture: {
            Picture pic = pictures ? pictures(p.text) : nullptr;
            if (!pic)
                break;
            // A picture wider than the lines is made to fit them.
            double s = scale > 0 ? scale : 1.0;
            // The check is on the scaled width: a picture of 500 pixels at scale 2 wants 1000, so
            // on lines of 600 the factor drops to 1.2. Height follows the same factor and keeps
            // the proportions.
            if (pic->width() * s > width && pic->width() > 0)
                s = static_cast<double>(width) / pic->width();
            if (s != 1.0)
                pic = std::make_shared<const PixelBuffer>(pic->scaled(s, s, true));
            Atom a;
            // Any option takes the picture out of the line; lay_out then puts it at the left
            // unless the option is "right".
            a.kind = p.option.empty() ? Atom::Kind::picture : Atom::Kind::floating;
            a.option = p.option;
            a.style = p.style;
            a.link = p.link;
            a.w = pic->width();
            a.h = pic->height();
            a.pixels = pic;
            atoms.push_back(std::move(a));
            break;
        }
        case markup::Piece::Kind::tab: {
            Atom a;
            a.kind = Atom::Kind::tab;
            a.text = p.text;
            a.option = p.option;
            a.style = p.style;
            atoms.push_back(a);
            break;
        }
        case markup::Piece::Kind::anchor: {
            Atom a;
            a.kind = Atom::Kind::anchor;
            atoms.push_back(a);
            break;
        }
        case markup::Piece::Kind::vpos: break; // lines follow one another; a place given for one is not kept
        }
    }
    return atoms;
}

// A tab position: pixels of the game, or a percentage of the width.
int tab_position(const std::string& text, int width, double scale)
{
    // A negative result tells lay_out to ignore the tab; text that does not start with a number
    // gives the same.
    if (text.empty())
        return -1;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return -1;
    // On a width of 600, "50%" gives 300. A plain "100" at scale 1.5 gives 150, since the
    // percentage already refers to window pixels and must not be scaled again.
    if (*end == '%')
        return static_cast<int>(std::lround(v * width / 100.0));
    return static_cast<int>(std::lround(v * scale));
}

// Holds the atoms of the line being filled, at positions that assume left alignment. Runs are made
// only in finish, because the line's height, shift and spread depend on all its atoms. The builder
// keeps a reference to the Layout it fills, which must outlive it.
class LineBuilder {
public:
    LineBuilder(Layout& out, int width, markup::Align align, int line_height)
        : out_(out)
        , width_(width)
        , align_(align)
        , line_height_(line_height)
    {
    }

    int x() const { return x_; }
    bool empty() const { return line_.empty(); }
    int width() const { return width_; }

    void place(const Atom& a, int at_x)
    {
        // The first atom placed, even a blank, decides the alignment for the whole line; the
        // styles of later ones do not change it.
        if (line_.empty())
            first_align_ = a.style.align;
        Placed p{a, at_x};
        line_.push_back(p);
        x_ = at_x + a.w;
    }

    // Moves only forward: a tab to a position already passed leaves the text where it is. No atom
    // is added, so empty() does not change.
    void skip_to(int at_x) { x_ = std::max(x_, at_x); }

    // Ends the line; `wrapped` when it was broken for want of room (a
    // justified line is spread only then).
    void finish(bool wrapped)
    {
        // Trailing blanks go before anything is measured; otherwise they would push centred and
        // right-aligned text to the left and count as gaps to spread.
        while (!line_.empty() && line_.back().atom.kind == Atom::Kind::blank)
            line_.pop_back();
        // The typeface's height is the minimum, so a line without atoms still takes up room; a
        // tall picture raises it.
        int height = line_height_;
        int used = 0;
        for (const auto& p : line_) {
            height = std::max(height, p.atom.h);
            used = std::max(used, p.x + p.atom.w);
        }
        markup::Align align = first_align_ == markup::Align::none ? align_ : first_align_;
        int shift = 0;
        double spread = 0;
        int blanks = 0;
        for (const auto& p : line_)
            blanks += p.atom.kind == Atom::Kind::blank;
        // With a width of 600 and 400 used, centring shifts by 100 and right alignment by 200. A
        // line that is too wide gets no shift, so it starts at its left edge and runs over on the
        // right.
        if (align == markup::Align::center)
            shift = std::max(0, (width_ - used) / 2);
        else if (align == markup::Align::right)
            shift = std::max(0, width_ - used);
        else if (align == markup::Align::justify && wrapped && blanks > 0)
            spread = static_cast<double>(std::max(0, width_ - used)) / blanks;
        // The sum stays a double and is cut only per run, so rounding does not add up: 10 spare
        // pixels over 4 blanks are 2.5 each, and the words after them move by 2, 5, 7 and 10.
        double extra = 0;
        for (const auto& p : line_) {
            if (p.atom.kind == Atom::Kind::blank) {
                extra += spread;
                continue;
            }
            if (!p.atom.pixels)
                continue;
            Run r;
            r.x = p.x + shift + static_cast<int>(extra);
            r.w = p.atom.pixels->width();
            r.h = p.atom.kind == Atom::Kind::word ? p.atom.pixels->height() : p.atom.h;
            r.y = y_ + valign(p.atom, height);
            r.pixels = p.atom.pixels;
            r.is_picture = p.atom.kind != Atom::Kind::word;
            r.style = p.atom.style;
            r.link = p.atom.link;
            out_.runs.push_back(std::move(r));
        }
        // A linked blank between two words of one link belongs to it, so the
        // pointer does not fall through the gap.
        y_ += height;
        // Only the line's own state is reset; y_ carries on as the top of the next line.
        line_.clear();
        x_ = 0;
        first_align_ = markup::Align::none;
    }

    int y() const { return y_; }

private:
    struct Placed {
        Atom atom;
        int x;
    };

    // Offset of an atom from the top of its line. In a line of 40 pixels, an atom of 16 sits 12
    // down when centred and 24 down by default, where the bottom edges meet.
    int valign(const Atom& a, int height) const
    {
        switch (a.style.valign) {
        case markup::VAlign::top: return 0;
        case markup::VAlign::middle: return (height - a.h) / 2;
        default: return height - a.h;
        }
    }

    Layout& out_;
    int width_;
    markup::Align align_;
    int line_height_;
    std::vector<Placed> line_;
    markup::Align first_align_ = markup::Align::none;
    int x_ = 0;
    int y_ = 0;
};

bool joins(Atom::Kind k) { return k == Atom::Kind::word || k == Atom::Kind::picture; }

} // namespace

Typeface::Typeface(std::shared_ptr<FontFace> face, double line_factor)
    : face_(std::move(face))
{
    // Without a font the text can still be laid out: lines are based on 16 pixels and advance
    // counts 4 per byte, but the words have no pixels to draw.
    int h = face_ ? face_->line_height() : 16;
    // Written as a negated range so that NaN, for which every comparison is false, also ends up as
    // 1.
    if (!(line_factor > 0.2 && line_factor < 5))
        line_factor = 1.0;
    line_height_ = std::max(1, static_cast<int>(std::lround(h * line_factor)));
}

// The slant of italic words reaches over their end: they advance as much
// as upright ones, so the blanks between them stay as wide.
int Typeface::space_width(const markup::Style& style) { return advance(" ", style); }

int Typeface::advance(const std::string& text, const markup::Style& style)
{
    if (!face_)
        return 4 * static_cast<int>(text.size());
    TextStyle t = text_style(style);
    t.italic = false;
    return face_->measure(text, t).first;
}

Picture Typeface::word(const std::string& text, const markup::Style& style)
{
    // The key holds each flag that text_style passes to the renderer. A new flag that changes the
    // drawing must be added here too, or differently styled words would share one picture.
    auto key = std::make_tuple(text, style.bold, style.italic, style.underline);
    auto it = words_.find(key);
    if (it != words_.end())
        return it->second;
    Picture p;
    if (face_)
        p = std::make_shared<const PixelBuffer>(face_->render(text, {255, 255, 255, 255}, text_style(style)));
    // The cache is emptied as a whole when it grows past this size. Layouts made earlier keep
    // their pictures, since each run shares ownership of its own.
    if (words_.size() > 20000)
        words_.clear();
    words_.emplace(key, p);
    return p;
}

// Walks the atoms once. Breaks, blanks, tabs, anchors and floating pictures are dealt with inside
// the switch and continue the loop; words and pictures in the line leave it and are placed as a
// group below.
Layout lay_out(const markup::Document& doc, Typeface& face, const PictureLoader& pictures, const LayoutOptions& o)
{
    Layout out;
    out.links = doc.links;
    // Never below 1, so percentages and the fitting of pictures have a positive width to work
    // with.
    out.width = std::max(1, o.width);
    std::vector<Atom> atoms = atoms_of(doc, face, pictures, o.scale, out.width);
    LineBuilder line(out, out.width, o.align, face.line_height());
    size_t i = 0;
    bool after_wrap = false;
    while (i < atoms.size()) {
        const Atom& a = atoms[i];
        switch (a.kind) {
        case Atom::Kind::line_break:
            // Finished even when nothing is on it, which is how two breaks in a row leave an empty
            // line.
            line.finish(false);
            after_wrap = false;
            ++i;
            continue;
        case Atom::Kind::blank:
            // Blanks that a wrap put at the start of a line are dropped;
            // those after a line break indent it.
            if (!(line.empty() && after_wrap))
                line.place(a, line.x());
            ++i;
            continue;
        case Atom::Kind::tab: {
            int pos = tab_position(a.text, out.width, o.scale);
            if (pos >= 0) {
                pos = std::min(pos, out.width);
                // "right" ends the text that follows (up to the next tab or
                // line break) at the position, "center" centres it there.
                if (a.option == "right" || a.option == "center") {
                    // Width of the text up to the next stop, as if it did not wrap. Atoms of 40, 5
                    // and 35 make 80, so with the position at 300 a "right" tab starts the text at
                    // 220 and a "center" tab at 260.
                    int run = 0;
                    for (size_t k = i + 1; k < atoms.size(); ++k) {
                        Atom::Kind kind = atoms[k].kind;
                        if (kind == Atom::Kind::tab || kind == Atom::Kind::line_break || kind == Atom::Kind::floating)
                            break;
                        run += atoms[k].w;
                    }
                    pos -= a.option == "right" ? run : run / 2;
                }
                line.skip_to(pos);
            }
            ++i;
            continue;
        }
        case Atom::Kind::anchor:
            // The top of the line being filled at this point; with several anchors the last one
            // counts.
            out.anchor_y = line.y();
            ++i;
            continue;
        case Atom::Kind::floating: {
            // A picture floated to a side stands on a line of its own there.
            if (!line.empty())
                line.finish(false);
            // Works on a copy because the alignment has to be replaced: place takes the line's
            // alignment from its first atom.
            Atom placed = a;
            placed.style.align = a.option == "right" ? markup::Align::right : markup::Align::left;
            line.place(placed, 0);
            line.finish(false);
            after_wrap = false;
            ++i;
            continue;
        }
        default: break;
        }
        // A group of words and pictures with nothing between them breaks as one.
        size_t j = i;
        int group = 0;
        while (j < atoms.size() && joins(atoms[j].kind)) {
            group += atoms[j].w;
            ++j;
        }
        // With x at 550 and a width of 600, a group of 50 still fits and one of 60 wraps. On an
        // empty line a group is placed however wide it is, as a new line would give it no more
        // room.
        if (!line.empty() && line.x() + group > out.width) {
            // The blank before the group is already on the old line, and finish drops it there.
            line.finish(true);
            after_wrap = true;
        }
        for (size_t k = i; k < j; ++k)
            line.place(atoms[k], line.x());
        i = j;
    }
    // The last line need not end in a break. After a closing break nothing is left here, so no
    // extra height is added.
    if (!line.empty())
        line.finish(false);
    out.height = line.y();
    return out;
}

int Layout::link_at(int x, int y) const
{
    for (const auto& r : runs) {
        if (r.link >= 0 && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
            return r.link;
    }
    // Between two words of one link on a line: still that link.
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        const Run& a = runs[i];
        const Run& b = runs[i + 1];
        // Blanks make no runs, so the gap reaches from the right edge of one run to the left edge
        // of the next. Equal tops are required, which keeps a link that wraps from claiming space
        // between its lines.
        if (a.link >= 0 && a.link == b.link && a.y == b.y && y >= a.y && y < a.y + a.h && x >= a.x + a.w && x < b.x)
            return a.link;
    }
    return -1;
}

std::tuple<int, int, int, int> Layout::link_box(int link) const
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const auto& r : runs) {
        if (r.link != link)
            continue;
        // The first match sets the box, as growing it from zeros would always include the layout's
        // corner. A link wrapped over two lines gets one box around both: runs from 500 to 600 and
        // from 0 to 40 give x 0 and width 600.
        if (!any) {
            x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
            any = true;
        } else {
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Uses only the alpha of the mask. The clip is given by its edges, with cx1 and cy1 exclusive,
// where draw_picture takes a width and a height.
void tinted(const PixelBuffer& mask, PixelBuffer& canvas, int x, int y, Rgba colour, int cx0, int cy0, int cx1, int cy1)
{
    int x0 = std::max(x, cx0), y0 = std::max(y, cy0);
    int x1 = std::min(x + mask.width(), cx1), y1 = std::min(y + mask.height(), cy1);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            Rgba m = mask.get(px - x, py - y);
            if (m.a == 0)
                continue;
            // Coverage is multiplied by the colour's own alpha: 128 under an alpha of 200 gives
            // 100.
            canvas.blend(px, py, {colour.r, colour.g, colour.b, static_cast<uint8_t>(m.a * colour.a / 255)});
        }
    }
}

} // namespace

void draw_picture(const PixelBuffer& picture, PixelBuffer& canvas, int x, int y, int clip_x, int clip_y, int clip_w,
                  int clip_h)
{
    int x0 = std::max(x, clip_x), y0 = std::max(y, clip_y);
    int x1 = std::min(x + picture.width(), clip_x + clip_w), y1 = std::min(y + picture.height(), clip_y + clip_h);
    if (x1 <= x0 || y1 <= y0)
        return;
    // The copy starts inside the picture by as much as the clip cuts off: at x 10 with the clip
    // starting at 30, it reads from column 20.
    picture.copy_to(canvas, x0 - x, y0 - y, x1 - x0, y1 - y0, x0, y0, true);
}

void draw(const Layout& layout, PixelBuffer& canvas, int x, int y, const Colours& colours, int clip_x, int clip_y,
          int clip_w, int clip_h, int hot, int chosen)
{
    int cx1 = clip_x + clip_w, cy1 = clip_y + clip_h;
    for (const auto& r : layout.runs) {
        int rx = x + r.x, ry = y + r.y;
        // Runs entirely above or below the clip are skipped before their pixels are touched; those
        // partly inside are cut by the drawing calls.
        if (ry >= cy1 || ry + r.h <= clip_y || !r.pixels)
            continue;
        if (r.is_picture) {
            draw_picture(*r.pixels, canvas, rx, ry, clip_x, clip_y, clip_w, clip_h);
            continue;
        }
        Rgba c = colours.text;
        // Only runs with a link get here, so a hot or chosen of -1 matches nothing.
        if (r.link >= 0)
            c = (r.link == hot || r.link == chosen) ? colours.active_link : colours.link;
        tinted(*r.pixels, canvas, rx, ry, c, clip_x, clip_y, cx1, cy1);
        if (r.style.strike) {
            // Scales with the word: at a height of 32 the line is 2 pixels thick and starts 17
            // pixels down, a little below the middle.
            int thick = std::max(1, r.h / 16);
            int sy = ry + r.h * 11 / 20;
            for (int t = 0; t < thick; ++t)
                for (int px = std::max(rx, clip_x); px < std::min(rx + r.w, cx1); ++px)
                    if (sy + t >= clip_y && sy + t < cy1)
                        canvas.blend(px, sy + t, c);
        }
    }
}

} // namespace narvel::gui
