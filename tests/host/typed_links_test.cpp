// Lines typed against the links on a screen: numbers, and the names the
// screen shows after act, go and use, for both runtime generations.
#include "render/links.hpp"

#include <gtest/gtest.h>

using namespace narvel::markup;

namespace {

// A vorn3 screen: two things in the scene, a menu link, two ways, one
// thing carried; and the same for vorn2, whose things are bare numbers.
LinkTable vorn3_screen()
{
    LinkTable t;
    t.number("obj/act 1", "rusty key"); // 1
    t.number("obj/act 2", "door");      // 2
    t.number("act 3", "channel 16");    // 3
    t.number("go 4", "Hall");           // 4
    t.number("go 5", "Lamp room");      // 5
    t.number("use 6", "oil");           // 6
    t.number("go 7", "Lamp cellar");    // 7
    return t;
}

LinkTable vorn2_screen()
{
    LinkTable t;
    t.number("01", "sack");    // 1
    t.number("02", "Martha");  // 2
    t.number("go 03", "Yard"); // 3
    t.number("04", "bag");     // 4
    return t;
}

struct Case {
    const char* typed;
    const char* command; // nullptr: none
    const char* problem; // "": none
};

void check(const LinkTable& t, bool legacy, const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        TypedLinks r = t.read(c.typed, legacy);
        if (c.command)
            EXPECT_EQ(r.command, std::optional<std::string>(c.command)) << c.typed;
        else
            EXPECT_EQ(r.command, std::nullopt) << c.typed << " gave " << r.command.value_or("");
        EXPECT_EQ(r.problem, c.problem) << c.typed;
    }
}

} // namespace

TEST(TypedLinks, NumbersAndNamesOnAVorn3Screen)
{
    check(vorn3_screen(), false,
          {
              {"2", "act 2", ""},
              {"9", nullptr, "There is no link 9 on the screen."},
              {"6 2", "use 6,2", ""},
              {"6 on 2", "use 6,2", ""},
              {"6 9", nullptr, "There is no link 9 on the screen."},
              {"4 2", nullptr, "Those two cannot be used one on the other."},
              {"6 0", nullptr, "There is no link 0 on the screen."},
              {"on", nullptr, ""}, // the word alone: to the game as typed
              {"6 on", nullptr, ""},
              {"on 6", nullptr, ""},
              {"go Hall", "go 4", ""},
              {"go hall", "go 4", ""},         // any case
              {"GO  LAMP   ROOM", "go 5", ""}, // blanks and case
              {"go lamp r", "go 5", ""},       // a prefix of one name
              {"go lamp", nullptr, ""},        // a prefix of two: the game decides
              {"go 4", "go 4", ""},
              {"go 2", nullptr, "Link 2 is not a way."},
              {"go 9", nullptr, "There is no link 9 on the screen."},
              {"go door", nullptr, ""}, // no way of that name
              {"act door", "act 2", ""},
              {"act rusty", "act 1", ""},
              {"act channel 16", "act 3", ""},
              {"act Hall", nullptr, ""}, // a way is walked, not acted on
              {"act 4", nullptr, "Link 4 is a way: type 4 to walk it."},
              {"act 3", "act 3", ""},
              {"act lantern", nullptr, ""}, // not on the screen: to the game as typed
              {"use 6 2", "use 6,2", ""},
              {"use 6 on 2", "use 6,2", ""},
              {"use 6 9", nullptr, "There is no link 9 on the screen."},
              {"use 6", "use 6", ""},
              {"use 4", nullptr, "Link 4 cannot be used."},
              {"use oil door", "use 6,2", ""},
              {"use oil on door", "use 6,2", ""},
              {"use oil,door", "use 6,2", ""},
              {"use rusty key on door", "use 1,2", ""},
              {"use oil", "use 6", ""},
              {"use oil Hall", nullptr, ""},                                      // a way is never used
              {"use 3 2", nullptr, "Those two cannot be used one on the other."}, // nor a menu link
              {"look", nullptr, ""},
              {"", nullptr, ""},
          });
}

TEST(TypedLinks, NumbersAndNamesOnAVorn2Screen)
{
    check(vorn2_screen(), true,
          {
              {"1", "01", ""},
              {"go yard", "go 03", ""},
              {"act martha", "02", ""},
              {"use bag", "use 04", ""},
              {"use bag on sack", "use 04,01", ""},
              {"4 1", "use 04,01", ""},
              {"3 1", nullptr, "Those two cannot be used one on the other."},
              {"go sack", nullptr, ""},
          });
}

TEST(TypedLinks, NamesAreForgottenWithTheScreen)
{
    LinkTable t = vorn3_screen();
    t.clear();
    EXPECT_EQ(t.read("go Hall", false).command, std::nullopt);
    EXPECT_EQ(t.read("1", false).problem, "There is no link 1 on the screen.");
    // A target shown again keeps its number and its first name.
    EXPECT_EQ(t.number("go 4", "Hall"), 1);
    EXPECT_EQ(t.number("go 4", "elsewhere"), 1);
    EXPECT_EQ(t.read("go hall", false).command, "go 4");
}
