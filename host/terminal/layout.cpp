/*
 * Turns a document's pieces into styled lines in three passes. ParagraphBuilder cuts the pieces
 * into paragraphs of words, blanks and tabs, LineFiller packs each paragraph into rows of cells,
 * and emit aligns the rows and converts them to spans. Link numbers are requested during the first
 * pass, so their labels already count in the word widths when lines are broken. Widths are display
 * columns, not bytes. One filler serves all paragraphs and resets itself for each, while a builder
 * is used for a single document.
 */
#include "terminal/layout.hpp"

#include "terminal/text_width.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace narvel::terminal {

namespace {

using markup::Align;
using markup::Piece;

constexpr double nominal_window_pixels = 800.0;

// The unit of wrapping, which may mix several styles. Text goes in through add, which keeps width
// in step with spans.
struct Word {
    std::vector<Span> spans;
    int width = 0;

    void add(const std::string& text, const Attributes& a, Role role)
    {
        if (text.empty())
            return;
        if (!spans.empty() && spans.back().attributes == a && spans.back().role == role)
            spans.back().text += text;
        else
            spans.push_back({text, a, role});
        width += display_width(text);
    }
    bool empty() const { return spans.empty(); }
};

// What a paragraph is made of before it is cut into lines.
struct Item {
    enum class Kind { word, blank, tab };
    Kind kind;
    // Filled for a word item; the two tab fields matter for a tab item.
    Word word;
    int tab_column = 0;
    Align tab_align = Align::left;
};

struct Paragraph {
    std::vector<Item> items;
    Align align = Align::left;
    bool aligned = false; // align taken from the first text
    bool has_tab = false;
};

Attributes attributes_of(const markup::Style& s) { return Attributes{s.bold, s.italic, s.underline, s.strike}; }

// word_ is the word still being put together and current_ the paragraph still open. Both outlive a
// piece, so a bold "door" followed by a plain "," stays one word. number_of is held by reference
// and must outlive the builder.
class ParagraphBuilder {
public:
    ParagraphBuilder(int width, const LinkNumbering& number_of)
        : width_(width)
        , number_of_(number_of)
    {
    }

    std::vector<Paragraph> build(const std::vector<Piece>& pieces)
    {
        for (const auto& piece : pieces) {
            // The old link is closed before the new piece adds anything: link "door" followed by
            // plain "." becomes "door[1].", a single word.
            if (piece.link != open_link_) {
                close_link();
                link_shown_ = false;
            }
            // An empty text piece does not count as shown, which lets close_link notice a link
            // without text.
            if (piece.kind != Piece::Kind::text || !piece.text.empty())
                link_shown_ = true;
            switch (piece.kind) {
            case Piece::Kind::text: add_text(piece, false); break;
            case Piece::Kind::nobreak: add_text(piece, true); break;
            case Piece::Kind::picture: add_picture(piece); break;
            case Piece::Kind::tab: add_tab(piece); break;
            case Piece::Kind::vpos:
            case Piece::Kind::anchor: break; // no vertical placement in a terminal
            }
            open_link_ = piece.link;
        }
        // The last link must close before its paragraph does, or its label would be left in a word
        // that is never stored. The final paragraph is stored even when empty, so an empty
        // document lays out as one empty line.
        close_link();
        end_paragraph();
        return std::move(paragraphs_);
    }

private:
    void take_align(const Piece& piece)
    {
        // The first text character other than a line break, or the first picture, decides for the
        // whole paragraph; later pieces cannot change it.
        if (!current_.aligned) {
            current_.align = piece.style.align;
            current_.aligned = true;
        }
    }

    void add_text(const Piece& piece, bool unbreakable)
    {
        Attributes a = attributes_of(piece.style);
        Role r = piece.link >= 0 ? Role::link : Role::plain;
        std::string run;
        // Going byte by byte is fine for UTF-8, as no byte of a longer sequence equals a blank,
        // tab or line break. In unbreakable text blanks join the word, but a line break still ends
        // the paragraph.
        for (char c : piece.text) {
            if (c == '\n') {
                word_.add(run, a, r);
                run.clear();
                end_paragraph();
            } else if ((c == ' ' || c == '\t') && !unbreakable) {
                take_align(piece);
                word_.add(run, a, r);
                run.clear();
                end_word();
                add_blank();
            } else {
                take_align(piece);
                run.push_back(c);
            }
        }
        // The word stays open here, since the next piece may continue it.
        word_.add(run, a, r);
    }

    void add_picture(const Piece& piece)
    {
        take_align(piece);
        end_word();
        // A picture stands apart from the words around it.
        if (!current_.items.empty())
            add_blank();
        // Added as one word, so a name with blanks in it is not wrapped at them.
        word_.add("[picture: " + piece.text + "]", attributes_of(piece.style), Role::picture);
        end_word();
        add_blank();
    }

    void add_tab(const Piece& piece)
    {
        end_word();
        Align align = piece.option == "right" ? Align::right : piece.option == "center" ? Align::center : Align::left;
        current_.items.push_back(Item{Item::Kind::tab, {}, tab_column(piece.text, width_), align});
        current_.has_tab = true;
    }

    void add_blank()
    {
        // Runs of blanks collapse into one. The check looks at stored items, so end_word has to
        // run first or the blank would land before the open word.
        if (!current_.items.empty() && current_.items.back().kind == Item::Kind::blank)
            return;
        current_.items.push_back(Item{Item::Kind::blank, {}, 0, Align::left});
    }

    void end_word()
    {
        if (word_.empty())
            return;
        current_.items.push_back(Item{Item::Kind::word, std::move(word_), 0, Align::left});
        // Moving leaves the old width behind; without a fresh Word the next one would start with
        // it.
        word_ = Word();
    }

    // The number follows the link's last word without a blank, so the two
    // never land on different lines; a link without text shows its number
    // alone.
    void close_link()
    {
        if (open_link_ < 0)
            return;
        std::string label = "[" + std::to_string(number_of_(static_cast<size_t>(open_link_))) + "]";
        // An open word takes the label directly. If the link's text ended in a blank, the word is
        // already stored, and the search below goes back past the blank to it: "door " becomes
        // "door[1] ".
        if (!word_.empty() || !link_shown_) {
            word_.add(label, {}, Role::link_number);
        } else {
            auto it = std::find_if(current_.items.rbegin(), current_.items.rend(),
                                   [](const Item& i) { return i.kind == Item::Kind::word; });
            if (it != current_.items.rend())
                it->word.add(label, {}, Role::link_number);
            else
                word_.add(label, {}, Role::link_number);
        }
        open_link_ = -1;
    }

    void end_paragraph()
    {
        end_word();
        paragraphs_.push_back(std::move(current_));
        // The alignment and tab flags survive a move, so they are reset here for the next
        // paragraph.
        current_ = Paragraph();
    }

    int width_;
    const LinkNumbering& number_of_;
    std::vector<Paragraph> paragraphs_;
    Paragraph current_;
    Word word_;
    int open_link_ = -1;
    bool link_shown_ = false; // whether the open link has shown anything yet
};

// A line being filled: words and the gaps between them.
struct Cell {
    Word word;   // empty for a gap
    int gap = 0; // blanks of a gap
    // Set for the single blank between words; a gap made by a tab keeps its size.
    bool stretchable = false;
};

// width has to equal the sum of the word widths and gaps, because wrapping, tabs and alignment all
// rely on it.
struct Row {
    std::vector<Cell> cells;
    int width = 0;
};

// Fills rows greedily from left to right. The width is raised to at least 1, so there is a column
// to fill even when the caller passes 0.
class LineFiller {
public:
    explicit LineFiller(int width)
        : width_(std::max(1, width))
    {
    }

    std::vector<Row> fill(const Paragraph& p)
    {
        rows_.clear();
        row_ = Row();
        pending_blank_ = false;
        for (size_t i = 0; i < p.items.size(); ++i) {
            const Item& item = p.items[i];
            // A blank is only noted here and written once a word follows on the same row, so rows
            // neither begin nor end with one.
            if (item.kind == Item::Kind::blank)
                pending_blank_ = !row_.cells.empty();
            else if (item.kind == Item::Kind::word)
                place_word(item.word);
            else
                place_tab(item, run_width(p.items, i + 1));
        }
        // The last row is stored even when empty, which turns an empty paragraph into a blank
        // line.
        rows_.push_back(std::move(row_));
        return std::move(rows_);
    }

private:
    // Measures what follows a tab up to the next tab or the paragraph's end, so that place_tab can
    // position it as one block.
    static int run_width(const std::vector<Item>& items, size_t from)
    {
        int w = 0;
        for (size_t i = from; i < items.size() && items[i].kind != Item::Kind::tab; ++i)
            w += items[i].kind == Item::Kind::word ? items[i].word.width : 1;
        return w;
    }

    void break_row()
    {
        rows_.push_back(std::move(row_));
        row_ = Row();
        pending_blank_ = false;
    }

    void place_word(const Word& word)
    {
        int blank = pending_blank_ ? 1 : 0;
        // Filling the row exactly is allowed. At width 20, a row of 15 and a word of 5 need 15 + 1
        // + 5 = 21, so the word moves to the next row.
        if (!row_.cells.empty() && row_.width + blank + word.width > width_) {
            break_row();
            blank = 0;
        }
        // The check above has already broken any row in use, so a long word starts on an empty
        // one.
        if (word.width > width_) {
            place_long_word(word);
            return;
        }
        if (blank)
            row_.cells.push_back(Cell{{}, 1, true});
        row_.cells.push_back(Cell{word, 0, false});
        row_.width += blank + word.width;
        pending_blank_ = false;
    }

    // A word wider than the line is cut between its characters.
    void place_long_word(const Word& word)
    {
        Word part;
        for (const auto& span : word.spans) {
            for (const auto& c : characters(span.text)) {
                // The second half lets a character wider than the whole line stand alone instead
                // of leaving an empty row before it. At width 4, "abcdefghij" becomes "abcd",
                // "efgh" and "ij".
                if (row_.width + part.width + c.width > width_ && (part.width > 0 || row_.width > 0)) {
                    if (!part.empty())
                        row_.cells.push_back(Cell{part, 0, false});
                    row_.width += part.width;
                    break_row();
                    part = Word();
                }
                part.add(c.bytes, span.attributes, span.role);
            }
        }
        // The remainder stays in the open row, where later words can join it.
        row_.cells.push_back(Cell{part, 0, false});
        row_.width += part.width;
        pending_blank_ = false;
    }

    void place_tab(const Item& tab, int following)
    {
        // With the tab at column 40 and 10 columns following, the text starts at 40 for left, 30
        // for right and 35 for center.
        int start = tab.tab_column;
        if (tab.tab_align == Align::right)
            start -= following;
        else if (tab.tab_align == Align::center)
            start -= following / 2;
        // Text already on the row is not overwritten, and at least one blank separates it from
        // what follows the tab.
        int least = row_.width + (row_.cells.empty() ? 0 : 1);
        start = std::max(start, least);
        // Text that would run over the edge is pulled left, though not past least: at width 80,
        // column 75 with 10 columns following starts at 70.
        if (start + following > width_ && start > least)
            start = std::max(least, width_ - following);
        if (start > row_.width) {
            row_.cells.push_back(Cell{{}, start - row_.width, false});
            row_.width = start;
        }
        pending_blank_ = false;
    }

    int width_;
    std::vector<Row> rows_;
    Row row_;
    bool pending_blank_ = false;
};

void stretch(Row& row, int width)
{
    std::vector<Cell*> gaps;
    for (auto& c : row.cells)
        if (c.stretchable)
            gaps.push_back(&c);
    int extra = width - row.width;
    if (gaps.empty() || extra <= 0)
        return;
    // The remainder goes to the leftmost gaps, one column each: 7 extra columns over 3 gaps add 3,
    // 2 and 2.
    for (size_t i = 0; i < gaps.size(); ++i)
        gaps[i]->gap += extra / static_cast<int>(gaps.size()) +
                        (static_cast<int>(i) < extra % static_cast<int>(gaps.size()) ? 1 : 0);
    row.width = width;
}

// A gap inside a styled phrase keeps the style, so that an underline or a
// link runs on under the blanks.
Span gap_span(const std::vector<Cell>& cells, size_t i)
{
    Span gap{std::string(cells[i].gap, ' '), {}, Role::plain};
    // Both neighbours must hold a word, as back() and front() below need a span to refer to.
    if (i == 0 || i + 1 >= cells.size() || cells[i - 1].word.empty() || cells[i + 1].word.empty())
        return gap;
    const Span& before = cells[i - 1].word.spans.back();
    const Span& after = cells[i + 1].word.spans.front();
    if (before.attributes == after.attributes && before.role == after.role) {
        gap.attributes = before.attributes;
        gap.role = before.role;
    }
    return gap;
}

Line to_line(const Row& row, int indent)
{
    Line line;
    if (indent > 0)
        line.push_back({std::string(indent, ' '), {}, Role::plain});
    for (size_t i = 0; i < row.cells.size(); ++i) {
        const Cell& cell = row.cells[i];
        if (cell.word.empty())
            line.push_back(gap_span(row.cells, i));
        else
            line.insert(line.end(), cell.word.spans.begin(), cell.word.spans.end());
    }
    return line;
}

void emit(const Paragraph& p, std::vector<Row> rows, int width, std::vector<Line>& out)
{
    // A paragraph with tabs is set left whatever its tag says, since an indent or stretched gaps
    // would shift its tab columns.
    Align align = p.has_tab ? Align::left : p.align;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        // A row wider than the line, such as one holding a single oversized character, gets no
        // indent.
        int room = std::max(0, width - row.width);
        int indent = 0;
        if (align == Align::center)
            indent = room / 2;
        else if (align == Align::right)
            indent = room;
        else if (align == Align::justify && i + 1 < rows.size())
            stretch(row, width);
        out.push_back(to_line(row, indent));
    }
}

} // namespace

int tab_column(const std::string& position, int width)
{
    if (position.empty())
        return 0;
    double value = std::strtod(position.c_str(), nullptr);
    // On 80 columns both "50%" and "400" give 40. strtod stops at the percent sign, and text
    // without a leading number counts as 0.
    double column = position.back() == '%' ? value * width / 100.0 : value * width / nominal_window_pixels;
    // The last column is width - 1, so "100%" of 80 gives 79.
    return std::clamp(static_cast<int>(std::lround(column)), 0, std::max(0, width - 1));
}

// number_of is called each time a run of a link's pieces ends, so a link interrupted by other text
// is asked for, and labelled, more than once.
std::vector<Line> lay_out(const markup::Document& doc, int width, const LinkNumbering& number_of)
{
    std::vector<Line> out;
    ParagraphBuilder builder(width, number_of);
    LineFiller filler(width);
    for (const auto& p : builder.build(doc.pieces))
        emit(p, filler.fill(p), width, out);
    return out;
}

// Indents and gaps count too, as to_line stores them as spans of blanks. Rows are not padded on
// the right, so the result may be less than the layout width.
int line_width(const Line& line)
{
    int w = 0;
    for (const auto& s : line)
        w += display_width(s.text);
    return w;
}

std::string line_text(const Line& line)
{
    std::string out;
    for (const auto& s : line)
        out += s.text;
    return out;
}

} // namespace narvel::terminal
