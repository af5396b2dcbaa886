/*
 * Turns marked-up text into a Document in one pass from left to right. At a "<" the parser offers
 * the position to the tag handlers; one that accepts moves pos_ past the tag, and if all refuse,
 * the bracket is added as plain text. The current style and link are parser state, copied into
 * each piece as it is added, so tags affect only what follows them. The stack of open tags lets a
 * closing tag bring back the earlier style. The finished document is moved out, so a Parser serves
 * for one run.
 */
#include "render/markup.hpp"

#include <optional>

namespace narvel::markup {

namespace {

// Keeps the whole style from before the tag, so closing restores rather than clears: after
// "<c>a<r>b</r>" the text is centered again.
struct OpenTag {
    char name;
    Style before;
};

class Parser {
public:
    explicit Parser(const std::string& s)
        : s_(s)
    {
    }
    Document run();

private:
    // True means pos_ is already past the tag; run relies on this and does not advance itself.
    // False means nothing has changed.
    bool tag_at(size_t i);
    bool closing_tag(size_t i);
    bool opening_tag(size_t i);
    bool parameter_tag(size_t i);
    std::optional<std::string> parameter(size_t from, size_t& end) const;
    void add(Piece::Kind kind, std::string text, std::string option = "");
    void add_char(char c);
    void open(char name);
    void close(char name);
    void end_link();

    const std::string& s_;
    size_t pos_ = 0;
    Document doc_;
    Style style_;
    int link_ = -1;
    std::vector<OpenTag> open_;
};

// A letter listed here also needs a case in apply, or its tag would vanish from the text without
// any effect.
constexpr const char* paired_tags = "biuscrjltmd";

void apply(Style& st, char name)
{
    switch (name) {
    case 'b': st.bold = true; break;
    case 'i': st.italic = true; break;
    case 'u': st.underline = true; break;
    case 's': st.strike = true; break;
    case 'c': st.align = Align::center; break;
    case 'r': st.align = Align::right; break;
    case 'j': st.align = Align::justify; break;
    case 'l': st.align = Align::left; break;
    case 't': st.valign = VAlign::top; break;
    case 'm': st.valign = VAlign::middle; break;
    case 'd': st.valign = VAlign::bottom; break;
    default: break;
    }
}

// "pos,suffix" split when the suffix is one of the two given words.
std::pair<std::string, std::string> split_option(const std::string& param, char sep, const char* a, const char* b)
{
    // Only the last separator counts, and only before a known word: "a|b|left" gives "a|b" and
    // "left", while "10,5" split at the comma stays whole.
    size_t at = param.rfind(sep);
    if (at != std::string::npos) {
        std::string opt = param.substr(at + 1);
        if (opt == a || opt == b)
            return {param.substr(0, at), opt};
    }
    return {param, ""};
}

// The runtime doubles each backslash of an unbreakable word twice over (the
// text formatter outside links leaves both levels), so once the tag's own
// escapes are read, a pair of backslashes still stands for one. A lone
// backslash stays: inside a link the formatter has settled a level already.
std::string settle_backslash_pairs(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // Four backslashes in the tag are two after parameter and one here. Of three that arrive
        // here, two remain.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\')
            ++i;
    }
    return out;
}

Document Parser::run()
{
    while (pos_ < s_.size()) {
        char c = s_[pos_];
        // Tested before the tags, so "\<b>" shows as "<b>" and opens nothing. Before any other
        // character the backslash is kept as text.
        if (c == '\\' && pos_ + 1 < s_.size() && (s_[pos_ + 1] == '<' || s_[pos_ + 1] == '>')) {
            add_char(s_[pos_ + 1]);
            pos_ += 2;
        } else if (c == '<' && tag_at(pos_)) {
            continue;
        } else {
            add_char(c);
            ++pos_;
        }
    }
    // A link still open at the end of the text gets its piece here too.
    end_link();
    return std::move(doc_);
}

bool Parser::tag_at(size_t i) { return closing_tag(i) || opening_tag(i) || parameter_tag(i); }

bool Parser::closing_tag(size_t i)
{
    if (i + 3 >= s_.size() || s_[i + 1] != '/' || s_[i + 3] != '>')
        return false;
    char name = s_[i + 2];
    if (name == 'a') {
        end_link();
    } else if (std::string(paired_tags).find(name) != std::string::npos) {
        close(name);
    } else {
        return false;
    }
    pos_ = i + 4;
    return true;
}

bool Parser::opening_tag(size_t i)
{
    if (i + 2 >= s_.size() || s_[i + 2] != '>')
        return false;
    char name = s_[i + 1];
    if (std::string(paired_tags).find(name) == std::string::npos)
        return false;
    open(name);
    pos_ = i + 3;
    return true;
}

// The parameter of "<X:" ... ">", unescaped; `end` is past the ">".
std::optional<std::string> Parser::parameter(size_t from, size_t& end) const
{
    std::string out;
    for (size_t i = from; i < s_.size(); ++i) {
        if (s_[i] == '\\' && i + 1 < s_.size()) {
            out.push_back(s_[++i]);
        } else if (s_[i] == '>') {
            end = i + 1;
            return out;
        } else {
            out.push_back(s_[i]);
        }
    }
    // No ">" up to the end of the text: the caller refuses the tag, and its "<" is shown as
    // written.
    return std::nullopt;
}

bool Parser::parameter_tag(size_t i)
{
    if (i + 2 >= s_.size() || s_[i + 2] != ':')
        return false;
    char name = s_[i + 1];
    if (std::string("wgxya").find(name) == std::string::npos)
        return false;
    size_t end = 0;
    auto param = parameter(i + 3, end);
    if (!param)
        return false;
    pos_ = end;
    switch (name) {
    case 'w': add(Piece::Kind::nobreak, settle_backslash_pairs(*param)); break;
    case 'g': {
        auto [pic, opt] = split_option(*param, '|', "left", "right");
        add(Piece::Kind::picture, pic, opt);
        break;
    }
    case 'x': {
        auto [at, opt] = split_option(*param, ',', "right", "center");
        add(Piece::Kind::tab, at, opt);
        break;
    }
    case 'y': {
        auto [at, opt] = split_option(*param, ',', "middle", "top");
        add(Piece::Kind::vpos, at, opt);
        break;
    }
    case 'a':
        if (*param == "#") {
            add(Piece::Kind::anchor, "");
        } else {
            // Links do not nest: a new one ends the one before, which must happen while link_
            // still holds the old index.
            end_link();
            doc_.links.push_back(Link{*param});
            link_ = static_cast<int>(doc_.links.size()) - 1;
        }
        break;
    }
    return true;
}

void Parser::add(Piece::Kind kind, std::string text, std::string option)
{
    doc_.pieces.push_back(Piece{kind, std::move(text), std::move(option), style_, link_});
}

// Runs of characters of one style and link share one text piece.
void Parser::add_char(char c)
{
    if (!doc_.pieces.empty()) {
        Piece& last = doc_.pieces.back();
        // Styles are compared by value, not by the tags between: "a<b></b>b" is back to the first
        // style at the second letter and gives one piece "ab".
        if (last.kind == Piece::Kind::text && last.style == style_ && last.link == link_) {
            last.text.push_back(c);
            return;
        }
    }
    add(Piece::Kind::text, std::string(1, c));
}

// A link without any text still gets a piece, so that front-ends can show
// its number.
void Parser::end_link()
{
    // Looking at the last piece is enough: while a link is open every added piece carries its
    // index, so a different index there means the link has none.
    if (link_ >= 0 && (doc_.pieces.empty() || doc_.pieces.back().link != link_))
        add(Piece::Kind::text, "");
    link_ = -1;
}

void Parser::open(char name)
{
    open_.push_back(OpenTag{name, style_});
    apply(style_, name);
}

// Closes the latest open tag of that name; one never opened is ignored.
void Parser::close(char name)
{
    for (size_t k = open_.size(); k-- > 0;) {
        if (open_[k].name != name)
            continue;
        // Tags opened inside the closed one stay in force: in "<b><i>x</b>y" the style goes back
        // to plain, then i is opened again, so y is italic but not bold. They are copied first
        // because resize drops them and open pushes them anew.
        style_ = open_[k].before;
        std::vector<OpenTag> inner(open_.begin() + static_cast<long>(k) + 1, open_.end());
        open_.resize(k);
        for (const auto& t : inner)
            open(t.name);
        return;
    }
}

} // namespace

Document parse(const std::string& text) { return Parser(text).run(); }

// Link texts are included, but pictures, anchors and positions leave nothing, not even a blank:
// "a<x:10>b" gives "ab".
std::string plain_text(const Document& doc)
{
    std::string out;
    for (const auto& p : doc.pieces)
        if (p.kind == Piece::Kind::text || p.kind == Piece::Kind::nobreak)
            out += p.text;
    return out;
}

} // namespace narvel::markup
