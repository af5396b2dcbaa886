// The terminal layout: wrapping, alignment by display width, link numbers,
// unbreakable words and tab positions.
#include "render/markup.hpp"
#include "terminal/layout.hpp"
#include "terminal/text_width.hpp"

#include <gtest/gtest.h>

using namespace narvel;
using namespace narvel::terminal;

namespace {

class TerminalLayout : public ::testing::Test {
protected:
    void SetUp() override { use_utf8_character_tables(); }

    // The lines as text; link i is shown as number i + 1.
    static std::vector<std::string> lines(const std::string& text, int width)
    {
        std::vector<std::string> out;
        auto number = [](size_t i) { return static_cast<int>(i) + 1; };
        for (const auto& line : lay_out(markup::parse(text), width, number))
            out.push_back(line_text(line));
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(TerminalLayout, WrapsAtBlanksAndKeepsLineBreaks)
{
    EXPECT_EQ(lines("one two three four", 9), (Lines{"one two", "three", "four"}));
    EXPECT_EQ(lines("a\n\nb", 9), (Lines{"a", "", "b"}));
    EXPECT_EQ(lines("  lead   and   inner  ", 20), (Lines{"lead and inner"}));
}

TEST_F(TerminalLayout, AlignsByDisplayWidth)
{
    struct Case {
        const char* markup;
        int width;
        const char* line;
    };
    const Case cases[] = {
        {"<c>ab</c>", 6, "  ab"},
        {"<r>ab</r>", 6, "    ab"},
        {"<c>中文</c>", 8, "  中文"},             // two wide characters: four columns
        {"<r>été</r>", 5, "  été"},               // accented letters take one column
        {"<r>e\xcc\x81t</r>", 4, "  e\xcc\x81t"}, // a combining accent takes none
        {"<l>ab</l>", 6, "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(c.markup, c.width).at(0), c.line) << c.markup;
}

TEST_F(TerminalLayout, JustifiesAllButTheLastLine)
{
    EXPECT_EQ(lines("<j>aa b cc dd ee</j>", 9), (Lines{"aa  b  cc", "dd ee"}));
    EXPECT_EQ(lines("<j>a bb c</j>", 7), (Lines{"a bb c"})) << "a last line stays as it is";
}

TEST_F(TerminalLayout, LinkNumbersStickToTheirWord)
{
    EXPECT_EQ(lines("Take the <a:obj/act 1>red apple</a>.", 40), (Lines{"Take the red apple[1]."}));
    // The number never goes to a line of its own.
    EXPECT_EQ(lines("xxxx <a:go 1>door</a>", 8), (Lines{"xxxx", "door[1]"}));
    EXPECT_EQ(lines("<a:go 1>a</a> <a:go 2>b</a>", 20), (Lines{"a[1] b[2]"}));
    // A link without text shows its number on its own.
    EXPECT_EQ(lines("A <a:obj/act 1></a> lies here.", 40), (Lines{"A [1] lies here."}));
}

TEST_F(TerminalLayout, UnbreakableWordsAndLongWords)
{
    EXPECT_EQ(lines("ab <w:cd ef>", 6), (Lines{"ab", "cd ef"}));
    EXPECT_EQ(lines("abcdefghij", 4), (Lines{"abcd", "efgh", "ij"}));
    EXPECT_EQ(lines("中文中文中", 4), (Lines{"中文", "中文", "中"}));
}

TEST_F(TerminalLayout, TabPositions)
{
    EXPECT_EQ(tab_column("50%", 80), 40);
    EXPECT_EQ(tab_column("400", 80), 40); // pixels of a window 800 wide
    EXPECT_EQ(tab_column("5000", 80), 79);
    EXPECT_EQ(tab_column("", 80), 0);
    EXPECT_EQ(lines("a<x:50%>b", 20), (Lines{"a         b"}));
    EXPECT_EQ(lines("a<x:50%,right>bc", 20), (Lines{"a       bc"}));
    EXPECT_EQ(lines("a<x:50%,center>bcd", 20), (Lines{"a        bcd"}));
    // A position already passed gives one blank.
    EXPECT_EQ(lines("abcdef<x:10%>g", 20), (Lines{"abcdef g"}));
}

TEST_F(TerminalLayout, PicturesShowTheirName)
{
    EXPECT_EQ(lines("<g:gfx/a.png|left>Text", 40), (Lines{"[picture: gfx/a.png] Text"}));
}

TEST_F(TerminalLayout, AttributesReachTheSpans)
{
    auto out = lay_out(markup::parse("<b>bold</b> <u>under line</u>"), 40, [](size_t) { return 0; });
    ASSERT_EQ(out.size(), 1u);
    bool bold = false, underlined_gap = false;
    for (const auto& span : out[0]) {
        bold |= span.text == "bold" && span.attributes.bold;
        underlined_gap |= span.text == " " && span.attributes.underline;
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(underlined_gap) << "the blank inside an underlined phrase is underlined too";
}

} // namespace
