/*
 * Turns markup text into a flat run of pieces in one pass from left to right. Reader::read takes
 * everything up to a tag that read_tag accepts as text, then apply changes the style, alignment or
 * link that styled stamps on later pieces, or adds a word, picture or tab at that point. Because
 * the state is only counters, a stack of alignments and one link index, tags may overlap or stay
 * open without an error. A "<" that starts no known tag stays in the text as it was written.
 * plain_text then works from the finished pieces and sees no tags.
 */
#include "terminal/markup.hpp"

#include <optional>

namespace narvel::terminal {

namespace {

// One level of the tag parameters' escapes: a backslash keeps the next
// character as it is.
std::string unescape(const std::string& raw)
{
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size())
            ++i;
        out.push_back(raw[i]);
    }
    return out;
}

struct Tag {
    std::string name;            // "b", "/b", "a", "w", ...
    std::optional<std::string> parameter; // raw, still escaped
    size_t end = 0;              // index just past the closing ">"
};

bool is_paired(const std::string& name)
{
    // The letters t, m and d are listed so that their tags vanish from the text, although apply
    // gives them no effect. An empty name fails the size test below and is no tag.
    static const std::string paired = "biuscjlrtmd";
    return name.size() == 1 && paired.find(name[0]) != std::string::npos;
}

// The tag that starts at `text[at]` ("<"), if it is one this host knows.
std::optional<Tag> read_tag(const std::string& text, size_t at)
{
    size_t name_start = at + 1;
    size_t i = name_start;
    if (i < text.size() && text[i] == '/')
        ++i;
    while (i < text.size() && text[i] >= 'a' && text[i] <= 'z')
        ++i;
    // The text ended inside the name, so there is no tag and the caller keeps the "<" as text.
    if (i >= text.size())
        return std::nullopt;
    Tag tag;
    tag.name = text.substr(name_start, i - name_start);
    // The name keeps its slash and bare loses it: "/b" gives the name "/b" and the bare name "b".
    bool closing = !tag.name.empty() && tag.name[0] == '/';
    std::string bare = closing ? tag.name.substr(1) : tag.name;
    if (text[i] == '>') {
        if (!is_paired(bare) && bare != "a")
            return std::nullopt;
        // Opening a link takes a target, so "a" without a parameter counts as a tag only when it
        // closes.
        if (bare == "a" && !closing)
            return std::nullopt;
        tag.end = i + 1;
        return tag;
    }
    static const std::string with_parameter = "awgxy";
    // A parameter is taken only by an opening tag with a one-letter name from the list. The letter
    // y is accepted here and has no effect later, so its tag is dropped from the text.
    if (text[i] != ':' || closing || bare.size() != 1 || with_parameter.find(bare[0]) == std::string::npos)
        return std::nullopt;
    std::string raw;
    for (size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] == '\\' && j + 1 < text.size()) {
            // The backslash is kept with its character, so an escaped ">" does not end the tag and
            // unescape can undo it later: after "w:", the input a\>b> gives the raw parameter
            // a\>b.
            raw.push_back(text[j]);
            raw.push_back(text[++j]);
        } else if (text[j] == '>') {
            tag.parameter = raw;
            tag.end = j + 1;
            return tag;
        } else {
            raw.push_back(text[j]);
        }
    }
    // No closing ">" came before the end of the text, so the whole stretch is text.
    return std::nullopt;
}

Align align_named(char c)
{
    switch (c) {
    case 'c': return Align::center;
    case 'r': return Align::right;
    case 'j': return Align::justify;
    default: return Align::left;
    }
}

// Holds the state of one parse. read moves the result out at the end, so a Reader serves for one
// text.
class Reader {
public:
    Markup read(const std::string& text)
    {
        size_t plain_start = 0;
        for (size_t i = 0; i < text.size();) {
            std::optional<Tag> tag = text[i] == '<' ? read_tag(text, i) : std::nullopt;
            if (!tag) {
                // plain_start stays where it is, so a "<" that starts no tag remains part of the
                // running text.
                ++i;
                continue;
            }
            // The text before the tag must be added before apply runs, or it would take on the
            // style that the tag begins or lose the one it ends.
            add_text(text.substr(plain_start, i - plain_start), false);
            apply(*tag);
            i = plain_start = tag->end;
        }
        add_text(text.substr(plain_start), false);
        return std::move(markup_);
    }

private:
    void add_text(const std::string& text, bool unbreakable)
    {
        size_t start = 0;
        // start may equal the size after a final newline; the search then fails, the part is empty
        // and the loop ends. So "a\n" gives one text piece and one newline, and empty text gives
        // no piece at all.
        while (start <= text.size()) {
            size_t nl = text.find('\n', start);
            std::string part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.empty()) {
                Piece piece = styled(Piece::Kind::text);
                piece.text = part;
                piece.unbreakable = unbreakable;
                markup_.pieces.push_back(piece);
            }
            if (nl == std::string::npos)
                break;
            markup_.pieces.push_back(styled(Piece::Kind::newline));
            start = nl + 1;
        }
    }

    Piece styled(Piece::Kind kind) const
    {
        Piece piece;
        piece.kind = kind;
        piece.attributes.bold = bold_ > 0;
        piece.attributes.italic = italic_ > 0;
        piece.attributes.underline = underline_ > 0;
        piece.attributes.strike = strike_ > 0;
        // The innermost open alignment wins; with none open it is left.
        piece.align = aligns_.empty() ? Align::left : aligns_.back();
        piece.link = link_;
        return piece;
    }

    void apply(const Tag& tag)
    {
        // Tests that a parameter is present, not that it has content, so an empty one still goes
        // this way.
        if (tag.parameter) {
            apply_parameter_tag(tag.name[0], *tag.parameter);
            return;
        }
        bool closing = tag.name[0] == '/';
        char c = closing ? tag.name[1] : tag.name[0];
        int step = closing ? -1 : 1;
        switch (c) {
        case 'b': count(bold_, step); break;
        case 'i': count(italic_, step); break;
        case 'u': count(underline_, step); break;
        case 's': count(strike_, step); break;
        // Only the closing form gets here, since read_tag refuses an opening "a" without a
        // parameter.
        case 'a': link_ = -1; break;
        case 'c': case 'j': case 'l': case 'r':
            // Closing takes off the latest alignment whatever its letter: "c", "r", then "/c"
            // leaves center in force.
            if (!closing)
                aligns_.push_back(align_named(c));
            else if (!aligns_.empty())
                aligns_.pop_back();
            break;
        default: break; // vertical placement inside a line means nothing here
        }
    }

    static void count(int& depth, int step)
    {
        // The depth stops at zero, so a stray closing tag does not cancel the next opening one.
        // Two openings need two closings.
        depth = std::max(0, depth + step);
    }

    void apply_parameter_tag(char name, const std::string& raw)
    {
        switch (name) {
        case 'a':
            // The target "#" adds no link and leaves link_ alone, so a link that is already open
            // goes on.
            if (raw != "#") {
                // The same target written twice gets two entries here; link_ is the index of the
                // newest.
                markup_.links.push_back(unescape(raw));
                link_ = static_cast<int>(markup_.links.size()) - 1;
                // An empty piece opens the link, so that a link with no
                // text still gets its number shown.
                markup_.pieces.push_back(styled(Piece::Kind::text));
            }
            break;
        case 'w':
            // The word's text is markup of its own, escaped once more.
            add_text(unescape(unescape(raw)), true);
            break;
        case 'g':
            add_picture(unescape(raw));
            break;
        case 'x':
            add_tab(unescape(raw));
            break;
        default: break;
        }
    }

    void add_picture(const std::string& parameter)
    {
        Piece piece = styled(Piece::Kind::picture);
        size_t bar = parameter.rfind('|');
        // Only an exact "left" or "right" after the last bar is cut off: "map|left" gives "map",
        // while "a|b" stays whole.
        bool floated = bar != std::string::npos
            && (parameter.substr(bar + 1) == "left" || parameter.substr(bar + 1) == "right");
        piece.text = floated ? parameter.substr(0, bar) : parameter;
        markup_.pieces.push_back(piece);
    }

    void add_tab(const std::string& parameter)
    {
        Piece piece = styled(Piece::Kind::tab);
        size_t comma = parameter.find(',');
        // Without a comma the whole parameter is the position. "50%,center" gives the position
        // "50%" and center; an alignment other than "right" or "center" counts as left.
        piece.tab_position = parameter.substr(0, comma);
        std::string align = comma == std::string::npos ? "" : parameter.substr(comma + 1);
        piece.tab_align = align == "right" ? Align::right : align == "center" ? Align::center : Align::left;
        markup_.pieces.push_back(piece);
    }

    Markup markup_;
    int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0;
    std::vector<Align> aligns_;
    int link_ = -1;
};

} // namespace

Markup parse_markup(const std::string& text)
{
    // A fresh Reader for each text, so a style or link left open does not run on into the next
    // one.
    return Reader().read(text);
}

std::string plain_text(const Markup& markup)
{
    std::string out;
    for (const auto& piece : markup.pieces) {
        switch (piece.kind) {
        case Piece::Kind::text: out += piece.text; break;
        case Piece::Kind::newline: out += "\n"; break;
        case Piece::Kind::tab: out += " "; break;
        case Piece::Kind::picture: out += "[" + piece.text + "]"; break;
        }
    }
    return out;
}

} // namespace narvel::terminal
