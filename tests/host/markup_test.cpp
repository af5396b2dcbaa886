// The markup parser, the plain-text rendering and the link numbers.
#include "render/markup.hpp"
#include "render/plain.hpp"

#include <gtest/gtest.h>

namespace narvel::markup {

namespace {

struct PlainCase {
    const char* markup;
    const char* plain;
};

TEST(Markup, PlainRendering)
{
    // Links are numbered by target, so a repeated target repeats its number, and a link gets its
    // number even with no text or no closing tag. In "<a:go 1><a:go 2>b</a>" the second link ends
    // the first, giving "[1]b[2]". Backslash pairs inside <w:> are halved twice: four become one
    // and eight become two, while two become one, which has no partner left. An escaped ">" does
    // not end its tag.
    std::vector<PlainCase> cases = {
        {"plain text", "plain text"},
        {"<b>bold</b> <i>it</i> <u>u</u> <s>s</s>", "bold it u s"},
        {"<c>centred\nlines</c>", "centred\nlines"},
        {"<r>r</r><j>j</j><l>l</l><t>t</t><m>m</m><d>d</d>", "rjltmd"},
        {"a <w:un\\>break\\\\able> b", "a un>break\\able b"},
        {"<a:obj/act 1>apple</a> and <a:go 2>hall</a>", "apple[1] and hall[2]"},
        {"<a:act 3><b>bold</b> link</a>", "bold link[1]"},
        {"<a:obj/act 1>x</a> <a:obj/act 1>x again</a>", "x[1] x again[1]"},
        {"A <a:obj/act 1></a> lies here.", "A [1] lies here."}, // a link without text
        {"<a:go 1><a:go 2>b</a>", "[1]b[2]"},                   // one left open
        {"end <a:go 3>", "end [1]"},
        {R"(<w:a\\\\b> <w:c\\d> <w:\\\\\\\\>)", R"(a\b c\d \\)"}, // pairs settle once more
        {"<g:pic.png>", "[picture: pic.png]"},
        {"<g:pic.png|left>text", "[picture: pic.png]text"},
        {"col<x:50%,right>umn", "col umn"},
        {"<y:10>line", "line"},
        {"prompt<a:#>", "prompt"},
        {"1 \\< 2 \\> 0", "1 < 2 > 0"},
        {"a < b > c", "a < b > c"},
        {"<q>not a tag</q>", "<q>not a tag</q>"},
        {"<w:never closed", "<w:never closed"},
        {"</b>stray close", "stray close"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A new table for each case, so numbering starts again at 1.
        LinkTable links;
        EXPECT_EQ(render_plain(c.markup, links), c.plain) << c.markup;
    }
}

TEST(Markup, StylesAndParametersArePieces)
{
    // Centring covers everything up to </c>, so the first three pieces have it and the picture
    // does not. The escaped ">" belongs to the picture's name.
    Document d = parse("<c><b>Big</b> <a:go 2>hall</a></c><g:p\\>q.png|right><x:40,center>");
    ASSERT_EQ(d.pieces.size(), 5u);
    EXPECT_EQ(d.pieces[0].text, "Big");
    EXPECT_TRUE(d.pieces[0].style.bold);
    EXPECT_EQ(d.pieces[0].style.align, Align::center);
    // The blank is a piece of its own because its style differs from its neighbours: centred like
    // "Big", but not bold.
    EXPECT_EQ(d.pieces[1].text, " ");
    EXPECT_FALSE(d.pieces[1].style.bold);
    EXPECT_EQ(d.pieces[2].text, "hall");
    // This is an index into d.links counted from 0, unlike the printed link numbers, which start
    // at 1.
    ASSERT_EQ(d.pieces[2].link, 0);
    EXPECT_EQ(d.links[0].target, "go 2");
    EXPECT_EQ(d.pieces[3].kind, Piece::Kind::picture);
    EXPECT_EQ(d.pieces[3].text, "p>q.png");
    EXPECT_EQ(d.pieces[3].option, "right");
    EXPECT_EQ(d.pieces[3].style.align, Align::none);
    EXPECT_EQ(d.pieces[4].kind, Piece::Kind::tab);
    EXPECT_EQ(d.pieces[4].text, "40");
    EXPECT_EQ(d.pieces[4].option, "center");
}

TEST(Markup, OverlappingTagsCloseTheRightStyle)
{
    // The pieces are x in bold, y in bold italic, z in italic and w plain. </b> must end bold
    // although italic was opened later, so closing cannot simply undo the latest tag.
    Document d = parse("<b>x<i>y</b>z</i>w");
    ASSERT_EQ(d.pieces.size(), 4u);
    EXPECT_TRUE(d.pieces[1].style.bold && d.pieces[1].style.italic);
    EXPECT_FALSE(d.pieces[2].style.bold);
    EXPECT_TRUE(d.pieces[2].style.italic);
    EXPECT_FALSE(d.pieces[3].style.italic);
}

// A line the user types and the command it stands for; nullopt means the line is not a valid
// reference to links.
struct TypedCase {
    const char* typed;
    std::optional<std::string> command;
};

TEST(Links, TypedNumbersActAsClicks)
{
    LinkTable links;
    // Numbers 1 to 5 go to the links from left to right. Typing two numbers applies the first to
    // the second: link 4 is "use 4" and link 1 is "act 7", so "4 1" becomes "use 4,7", taking only
    // the object number from the second target.
    render_plain("<a:obj/act 7>apple</a> <a:go 3>hall</a> <a:act 9>menu</a> <a:use 4>knife</a> <a:@run>x</a>", links);
    std::vector<TypedCase> cases = {
        {"1", "act 7"},          {"2", "go 3"},         {"3", "act 9"},        {"4", "use 4"},
        {"5", "@run"},           {"4 1", "use 4,7"},    {"4 on 1", "use 4,7"}, {" 4  on  1 ", "use 4,7"},
        {"6", std::nullopt},     {"4 6", std::nullopt}, {"0", std::nullopt},   {"take 1", std::nullopt},
        {"1 2 3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(links.command_for(c.typed), c.command) << c.typed;
}

// vorn2 links carry the command line itself: a word only for ways, menus,
// scene uses and code links, an object number with a leading 0, and the
// link's arguments after commas (which may hold blanks).
TEST(Links, Vorn2TargetsAreCommandLines)
{
    LinkTable links;
    render_plain("<a:go 03>hall</a> <a:05>apple</a> <a:use 07>key</a> <a:act walkto,my room>go</a> "
                 "<a:06,big box>box</a> <a:act 08>book</a>",
                 links);
    // When two links are combined, the leading word and the arguments after the comma are dropped
    // and only the object numbers are joined, in the order typed. So "2 3" gives "use 05,07", and
    // "5 2" turns "06,big box" into "use 06,05".
    std::vector<TypedCase> cases = {
        {"1", "go 03"},       {"2", "05"},          {"3", "use 07"},      {"4", "act walkto,my room"},
        {"5", "06,big box"},  {"6", "act 08"},      {"2 3", "use 05,07"}, {"3 on 2", "use 07,05"},
        {"5 2", "use 06,05"}, {"2 5", "use 05,06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(links.command_for(c.typed), c.command) << c.typed;
}

TEST(Links, NumbersStayUntilCleared)
{
    LinkTable links;
    EXPECT_EQ(render_plain("<a:go 1>a</a>", links), "a[1]");
    // "go 1" keeps number 1 from the earlier text although it now comes second, and the new target
    // takes the next free number. After clear() the count starts over, so "go 5" changes from 2 to
    // 1.
    EXPECT_EQ(render_plain("<a:go 5>b</a> <a:go 1>a</a>", links), "b[2] a[1]");
    links.clear();
    EXPECT_EQ(render_plain("<a:go 5>b</a>", links), "b[1]");
}

} // namespace

} // namespace narvel::markup
