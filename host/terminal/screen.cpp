/*
 * Turns each answer of the game into the painted text to print. compose is the entry: it joins
 * title, picture, text, sound, panels, warnings and errors in that order, and a part with nothing
 * to show gives an empty string. Words go through markup or message, which build a document, make
 * it visible, lay it out to the current width and paint it line by line. The shown_ fields
 * remember what was printed so that unchanged parts stay silent, while last_status_ feeds the
 * panels asked for between answers.
 */
#include "terminal/screen.hpp"

#include "render/markup.hpp"
#include "render/plain.hpp"
#include "terminal/layout.hpp"
#include "terminal/text_width.hpp"

namespace narvel::terminal {

namespace {

// A missing value or one of another type counts as empty text, since get would throw on a type
// that is not a string.
std::string text_of(const json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

std::string without_trailing_newlines(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// What the game wrote reaches the terminal only as visible characters.
void make_visible(markup::Document& doc)
{
    for (auto& piece : doc.pieces)
        if (piece.kind == markup::Piece::Kind::text || piece.kind == markup::Piece::Kind::nobreak ||
            piece.kind == markup::Piece::Kind::picture)
            piece.text = markup::visible_text(piece.text);
}

// Only a real boolean true is a step; a null flag or a number is not.
bool is_step(const Answer& a) { return a.flag.is_boolean() && a.flag.get<bool>(); }

} // namespace

Screen::Screen(LinkBook& links, Palette palette, std::function<int()> columns)
    : links_(links)
    , palette_(palette)
    , columns_(std::move(columns))
{
}

void Screen::forget()
{
    // last_status_ is kept, so the ways and inventory can still be asked for before the next
    // answer.
    shown_title_.clear();
    shown_picture_.clear();
    music_.forget();
    shown_ways_.clear();
    shown_inv_.clear();
}

std::string Screen::markup(const std::string& text, Tone tone)
{
    markup::Document doc = markup::parse(without_trailing_newlines(text));
    make_visible(doc);
    // Taken after make_visible, so the names given to the link book come from the text as it will
    // be shown.
    std::vector<std::string> names = markup::link_texts(doc);
    auto number = [&](size_t i) { return links_.number_for(doc.links[i].target, names[i]); };
    std::string out;
    // One column less than the window, but at least 10: a window of 80 gives 79, one of 5 still
    // gives 10.
    for (const auto& line : lay_out(doc, std::max(10, columns_() - 1), number))
        out += paint(line, palette_, tone) + "\n";
    return out;
}

// Host messages wrap like game text, but are never read as markup.
std::string Screen::message(const std::string& text, Tone tone)
{
    markup::Document doc;
    int width = std::max(10, columns_() - 1);
    size_t start = 0;
    // Each line becomes a piece of its own with a newline piece between, so "a\n\nb" gives "a",
    // newline, an empty piece, newline, "b". Empty text still gives one empty piece.
    while (true) {
        size_t nl = text.find('\n', start);
        markup::Piece piece;
        piece.text = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A line with columns (a list) keeps its blanks when it fits; in a
        // narrower terminal it wraps at its words instead of inside them.
        if (piece.text.find("  ") != std::string::npos && display_width(piece.text) <= width)
            piece.kind = markup::Piece::Kind::nobreak;
        doc.pieces.push_back(piece);
        if (nl == std::string::npos)
            break;
        doc.pieces.push_back(markup::Piece{markup::Piece::Kind::text, "\n", "", {}, -1});
        start = nl + 1;
    }
    make_visible(doc);
    std::string out;
    for (const auto& line : lay_out(doc, width, [](size_t) { return 0; }))
        out += paint(line, palette_, tone) + "\n";
    return out;
}

std::string Screen::error(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Later lines are indented by seven blanks, the length of "error: ". Those blanks also
        // make message keep the line unbroken when it fits, which preserves the indent.
        out += message((start == 0 ? "error: " : "       ") + line, Tone::error);
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return out;
}

std::string Screen::title_part(const json& title, bool fresh_scene)
{
    std::string t = without_trailing_newlines(text_of(title));
    // An empty title leaves shown_title_ alone, so "Hall", then none, then "Hall" again prints it
    // once unless the scene is fresh.
    if (t.empty() || (t == shown_title_ && !fresh_scene))
        return "";
    shown_title_ = t;
    return "\n" + markup(t, Tone::title);
}

std::string Screen::picture_part(const json& picture)
{
    std::string p = text_of(picture);
    // A fresh scene does not force the same picture out again; forget() does, by clearing the
    // name. An empty name is remembered too, so a picture that goes away and comes back is shown
    // anew.
    if (p == shown_picture_)
        return "";
    shown_picture_ = p;
    if (p.empty())
        return "";
    std::string line = message("[picture: " + p + "]", Tone::status);
    std::string drawn = drawn_picture(p);
    if (drawn.empty())
        return line;
    // The drawing and its line are stored as a pair, because without_picture swaps the one for the
    // other.
    drawn_picture_ = drawn;
    drawn_picture_line_ = line;
    return drawn;
}

void Screen::show_pictures(PictureSource source, PictureOutput output)
{
    picture_source_ = std::move(source);
    picture_output_ = output;
}

// The picture in at most the window's width and half its height, so the
// scene's text stays in view beside it.
std::string Screen::drawn_picture(const std::string& name)
{
    // An empty result is no error: picture_part then prints the line with the name instead.
    if (!picture_source_ || picture_output_.mode == PictureMode::none)
        return "";
    std::optional<PixelBuffer> pixels = picture_source_(name);
    if (!pixels)
        return "";
    // A terminal of 80 columns and 24 rows allows 79 by 12; the lower limits keep a tiny one at 1
    // column and 4 rows.
    int columns = std::max(1, columns_() - 1);
    int rows = std::max(4, terminal_rows() / 2);
    return draw_picture(*pixels, picture_output_, columns, rows);
}

std::string Screen::without_picture(const std::string& painted) const
{
    if (drawn_picture_.empty())
        return painted;
    // The search is for the exact bytes printed, so call this before strip_escapes or anything
    // else that alters the painted text.
    size_t at = painted.find(drawn_picture_);
    if (at == std::string::npos)
        return painted;
    return painted.substr(0, at) + drawn_picture_line_ + painted.substr(at + drawn_picture_.size());
}

std::string Screen::sound_part(const Answer& answer)
{
    std::string out;
    // No value means no news of the music; an empty name means that it stopped.
    if (auto music = music_.take(answer))
        out += message(music->empty() ? "♪ music stopped" : "♪ music: " + *music, Tone::status);
    if (!answer.sound_heard.empty())
        out += message("♪ sound: " + markup::describe_sound(answer.sound_heard, answer.sound_channel), Tone::status);
    return out;
}

std::string Screen::panel(const json& value, const std::string& label, bool horizontal)
{
    std::string text = without_trailing_newlines(text_of(value));
    if (text.empty())
        return "";
    // With the label "Inventory: ", "key\nlamp" reads "Inventory: key | lamp". Trailing newlines
    // are already gone, so no bar is left hanging at the end.
    if (horizontal) {
        std::string joined;
        for (char c : text)
            joined += c == '\n' ? std::string(" | ") : std::string(1, c);
        text = joined;
    }
    std::string out = markup(label + text, Tone::panel);
    // A panel of tags with nothing inside them is no panel.
    if (out.find_first_not_of(" \n") == std::string::npos)
        return "";
    return out;
}

std::string Screen::ways_panel()
{
    // Before the first answer the status is an empty object, so the default null leads to the
    // notice. shown_ways_ is not touched, so asking for the panel does not change what compose
    // prints next.
    std::string out = panel(last_status_.value("ways", json()), "", false);
    return out.empty() ? message("No ways lead from here.", Tone::notice) : out;
}

std::string Screen::inventory_panel()
{
    std::string out = panel(last_status_.value("inv", json()), "Inventory: ", true);
    return out.empty() ? message("You carry nothing.", Tone::notice) : out;
}

std::string Screen::compose(const Answer& answer, bool fresh_scene)
{
    std::string out;
    bool step = is_step(answer);
    // The runtime numbers the links of a step's screen afresh.
    if (step || fresh_scene)
        links_.clear();
    // An answer that did not run leaves the last status in place for the panels.
    if (answer.ran())
        last_status_ = answer.status;
    const json& status = answer.status;
    std::string text = without_trailing_newlines(text_of(answer.text));
    if (answer.ran()) {
        out += title_part(status.value("title", json()), fresh_scene);
        out += picture_part(status.value("picture", json()));
    }
    // The notice needs a flag that is really false and no errors; an empty text with a null flag
    // prints nothing here.
    if (!text.empty())
        out += markup(text);
    else if (answer.ran() && answer.flag.is_boolean() && !answer.flag.get<bool>() && answer.errors.empty())
        out += message("(nothing happens)", Tone::notice);
    if (answer.ran()) {
        out += sound_part(answer);
        // A panel is shown again only when it reads differently, so that
        // timer ticks do not repeat it every second.
        if (step || fresh_scene) {
            // Both panels are built before comparing, because the painted text is what is
            // compared: a new width or link number can count as a change too.
            std::string ways = panel(status.value("ways", json()), "", false);
            std::string inv = panel(status.value("inv", json()), "Inventory: ", true);
            if (fresh_scene || ways != shown_ways_)
                out += ways;
            if (fresh_scene || inv != shown_inv_)
                out += inv;
            // Stored even when empty, so a panel that vanishes and later returns is printed again.
            shown_ways_ = ways;
            shown_inv_ = inv;
        }
    }
    for (const auto& warning : answer.warnings)
        out += message("warning: " + warning, Tone::notice);
    if (!answer.errors.empty())
        out += error(answer.error_text());
    return out;
}

std::string strip_escapes(const std::string& painted)
{
    std::string out;
    for (size_t i = 0; i < painted.size(); ++i) {
        // Skips from the escape to its final byte, a character from '@' to '~': "\x1b[1;31mred"
        // becomes "red". A sequence that never ends drops the rest of the text.
        if (painted[i] == '\x1b' && i + 1 < painted.size() && painted[i + 1] == '[') {
            size_t j = i + 2;
            while (j < painted.size() && !(painted[j] >= '@' && painted[j] <= '~'))
                ++j;
            i = j;
            continue;
        }
        out.push_back(painted[i]);
    }
    return out;
}

} // namespace narvel::terminal
