// What the terminal player makes of a typed line, and the commands its link
// numbers send.
#include "terminal/links.hpp"
#include "terminal/player_line.hpp"

#include <gtest/gtest.h>

using namespace narvel;
using namespace narvel::terminal;

// Each row gives all the fields, so the ones a kind does not use are checked to be 0 or empty as
// well. Only a blank or "on" joins two link numbers: "3 with 5" goes to the game as text. A host
// command loses its slash and the blanks around its argument, while a lone "/" stays game text.
TEST(TerminalPlayerLine, Kinds)
{
    using K = PlayerLine::Kind;
    struct Case {
        const char* line;
        K kind;
        int first, second;
        const char* name;
        const char* argument;
    };
    const Case cases[] = {
        {"", K::empty, 0, 0, "", ""},
        {"   ", K::empty, 0, 0, "", ""},
        {"3", K::click, 3, 0, "", ""},
        {" 12 ", K::click, 12, 0, "", ""},
        {"3 5", K::use, 3, 5, "", ""},
        {"3 on 5", K::use, 3, 5, "", ""},
        {"3 with 5", K::game, 0, 0, "", "3 with 5"},
        {"3 5 7", K::game, 0, 0, "", "3 5 7"},
        {"act apple", K::game, 0, 0, "", "act apple"},
        {"/save my game ", K::host, 0, 0, "save", "my game"},
        {"/quit", K::host, 0, 0, "quit", ""},
        {"/", K::game, 0, 0, "", "/"},
        {"99999999", K::game, 0, 0, "", "99999999"}, // too long to be a link number
    };
    for (const auto& c : cases) {
        PlayerLine p = read_player_line(c.line);
        EXPECT_EQ(p.kind, c.kind) << c.line;
        EXPECT_EQ(p.first, c.first) << c.line;
        EXPECT_EQ(p.second, c.second) << c.line;
        EXPECT_EQ(p.name, c.name) << c.line;
        EXPECT_EQ(p.argument, c.argument) << c.line;
    }
}

TEST(TerminalLinks, ClicksAsTheHostWouldSendThem)
{
    LinkBook links(Generation::vorn3);
    // The "obj/" prefix marks a thing. A click drops it and sends "act 4", while use() takes just
    // the 4 from it.
    int apple = links.number_for("obj/act 4");
    int hall = links.number_for("go 7");
    int menu = links.number_for("act 2");
    int key = links.number_for("use 9");
    EXPECT_EQ(links.number_for("obj/act 4"), apple) << "a target shown again keeps its number";
    EXPECT_EQ(links.click(apple), "act 4");
    EXPECT_EQ(links.click(hall), "go 7");
    EXPECT_EQ(links.click(menu), "act 2");
    EXPECT_EQ(links.click(key), "use 9");
    EXPECT_EQ(links.click(99), std::nullopt);
    // The order of the arguments is kept: "use 9" on "obj/act 4" gives "use 9,4", and the reverse
    // gives "use 4,9".
    EXPECT_EQ(links.use(key, apple), "use 9,4");
    EXPECT_EQ(links.use(apple, key), "use 4,9");
    EXPECT_EQ(links.use(key, hall), std::nullopt) << "a way is no thing to use";
    // "act 2" lacks the "obj/" prefix, so it can be clicked but not used on a thing.
    EXPECT_EQ(links.use(menu, apple), std::nullopt);
    EXPECT_EQ(links.use(key, 42), std::nullopt);
    links.clear();
    // Checked before the next number_for, which starts again at 1 and would make that number known
    // once more.
    EXPECT_FALSE(links.known(apple));
    EXPECT_EQ(links.number_for("go 1"), 1);
}

// Here a click sends the target unchanged, leading zeros included. For a use, "05" and "use 07"
// both count as things and are cut down to their numbers, which gives "use 05,07".
TEST(TerminalLinks, Vorn2TargetsAreCommandLines)
{
    LinkBook links(Generation::vorn2);
    int way = links.number_for("go 03");
    int thing = links.number_for("05");
    int other = links.number_for("use 07");
    int code = links.number_for("act walkto,hall");
    EXPECT_EQ(links.click(way), "go 03");
    EXPECT_EQ(links.click(thing), "05");
    EXPECT_EQ(links.click(code), "act walkto,hall");
    EXPECT_EQ(links.use(thing, other), "use 05,07");
    EXPECT_EQ(links.use(thing, way), std::nullopt);
    int boxed = links.number_for("06,big box");
    int carried_menu = links.number_for("use 08");
    EXPECT_EQ(links.click(boxed), "06,big box");
    EXPECT_EQ(links.use(boxed, thing), "use 06,05") << "a link's arguments are no part of a use";
    EXPECT_EQ(links.use(thing, boxed), "use 05,06");
    EXPECT_EQ(links.use(thing, code), std::nullopt) << "a code link is no thing to use";
    EXPECT_EQ(links.click(carried_menu), "use 08");
}
