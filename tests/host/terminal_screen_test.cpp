// What the terminal player prints for an answer of the game.
#include "terminal/screen.hpp"
#include "terminal/text_width.hpp"

#include <gtest/gtest.h>

using namespace narvel;
using namespace narvel::terminal;

namespace {

// Text and flag are JSON so that null can be told from false: the tests use true for a step, null
// for a listing and false for a command that did nothing.
Answer answer(json text, json flag, json status = json::object())
{
    Answer a;
    a.cmd = "x";
    a.text = std::move(text);
    a.flag = std::move(flag);
    a.status = std::move(status);
    // Reads a.status because the parameter has already been moved from.
    a.music = playing_music(a.status); // as the session reads the status
    return a;
}

// Title and ways carry markup, so the tests also show that it is gone from the printed text. Empty
// ways print no panel.
json room(const std::string& title, const std::string& ways, json inv = nullptr)
{
    return json{{"title", "<b>" + title + "</b>\n"}, {"ways", "<c>" + ways + "</c>"}, {"inv", inv}};
}

class TerminalScreen : public ::testing::Test {
protected:
    void SetUp() override { use_utf8_character_tables(); }

    // Declared before `screen`, which is built from it.
    LinkBook links{Generation::vorn3};
    Screen screen{links, Palette{}, [] { return 41; }};
};

} // namespace

// The second answer carries the same title in its status and prints only its text; a new title
// brings the heading back.
TEST_F(TerminalScreen, TitleOnlyWhenItChanges)
{
    std::string first = screen.compose(answer("A hall.\n", true, room("Hall", "")), true);
    EXPECT_EQ(first, "\nHall\nA hall.\n");
    EXPECT_EQ(screen.compose(answer("<i>Done.</i>\n", true, room("Hall", ""))), "Done.\n");
    EXPECT_EQ(screen.compose(answer("A yard.\n", true, room("Yard", ""))), "\nYard\nA yard.\n");
}

// Numbers go to the text first and then to the ways, so the apple is 1 and the yard 2. The
// listing's key continues with 3.
TEST_F(TerminalScreen, StepsNumberLinksAfresh)
{
    screen.compose(answer("An <a:obj/act 1>apple</a>.", true, room("Hall", "<a:go 2>Yard</a>")), true);
    EXPECT_EQ(links.click(2), "go 2");
    // A listing makes no step: the numbers on the screen stay valid.
    screen.compose(answer("<a:use 3>key</a>", nullptr, room("Hall", "<a:go 2>Yard</a>")));
    EXPECT_EQ(links.click(1), "act 1");
    EXPECT_EQ(links.click(3), "use 3");
    // After a step they begin again at 1.
    std::string out = screen.compose(answer("A <a:obj/act 1>pear</a>.", true, room("Hall", "<a:go 2>Yard</a>")));
    // The ways are not printed again because they read the same as before.
    EXPECT_EQ(out, "A pear[1].\n");
    EXPECT_FALSE(links.known(3));
}

// Links in a panel that is not printed are still numbered: the yard takes 1 each time, so the key
// stays at 2 when only the inventory is shown.
TEST_F(TerminalScreen, PanelsOnlyWhenTheyReadDifferently)
{
    json status = room("Hall", "<a:go 1>Yard</a>", "<a:use 2>key</a>\n<a:use 3>lamp</a>\n");
    std::string first = screen.compose(answer("Hi.", true, status), true);
    EXPECT_EQ(first, "\nHall\nHi.\n                Yard[1]\nInventory: key[2] | lamp[3]\n");
    EXPECT_EQ(screen.compose(answer("Tick.", true, status)), "Tick.\n");
    status["inv"] = "<a:use 2>key</a>\n";
    EXPECT_EQ(screen.compose(answer("Dropped.", true, status)), "Dropped.\nInventory: key[2]\n");
    EXPECT_EQ(screen.inventory_panel(), "Inventory: key[2]\n");
}

TEST_F(TerminalScreen, NothingHappensAndErrors)
{
    screen.compose(answer("A hall.", true, room("Hall", "")), true);
    EXPECT_EQ(screen.compose(answer(nullptr, false, room("Hall", ""))), "(nothing happens)\n");
    Answer failed = answer(nullptr, nullptr, room("Hall", ""));
    failed.errors = {"main3.lua:3: boom", "traceback line"};
    // Further error lines are indented by seven blanks, the width of "error: ".
    EXPECT_EQ(screen.compose(failed), "error: main3.lua:3: boom\n       traceback line\n");
}

TEST_F(TerminalScreen, PictureAndSoundStatusLines)
{
    json status = room("Hall", "");
    status["picture"] = "gfx/hall.png";
    status["music"] = json{{"name", "storm.ogg"}, {"loop", 0}};
    status["sound"] = json{{"sound", "bell.ogg"}, {"channel", -1}, {"loop", 1}};
    Answer hi = answer("Hi.", true, status);
    // The sound line needs this field set by hand, since answer() fills in only the music.
    hi.sound_heard = "bell.ogg"; // what the session found worth telling of the request
    std::string out = screen.compose(hi, true);
    EXPECT_EQ(out, "\nHall\n[picture: gfx/hall.png]\nHi.\n♪ music: storm.ogg\n♪ sound: bell.ogg\n");
    status["sound"] = nullptr;
    // answer() works out the music again from this status, and the change from playing to finished
    // prints the line once. The picture is still in the status but is not repeated.
    status["music"]["loop"] = -1; // finished
    EXPECT_EQ(screen.compose(answer("Later.", true, status)), "Later.\n♪ music stopped\n");
}
