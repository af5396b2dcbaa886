// Clicks in the window: a click on a link runs its command (a thing, a way);
// a use is a click on a thing of the inventory, then on its target (or on
// itself again); the link under the pointer shows the active colour; a click
// beside the links does nothing. Both generations.
#include "../support/window_game.hpp"

#include <SDL.h>

namespace narvel::test {
namespace {

const std::string vorn3_game = R"LUA(
require "theme"
theme.set("win.col.link", "#0000ff"); theme.set("win.col.alink", "#ff0000")
room { nam = "main", title = "Before", dsc = "A {door|door} and a {button|button}.", obj = { "door", "button" }, way = { "yard" } }
obj { nam = "door", act = "A plain door." }
obj { nam = "button", act = function() walk "after" end }
obj { nam = "key", disp = "key", inv = "The key is rusty.",
	use = function(s, w) if w.nam == "door" then return "The door opens." end end }
room { nam = "after", title = "After", dsc = "The button was pressed." }
room { nam = "yard", disp = "Yard", title = "The yard", dsc = "A yard." }
function init() take "key" end
)LUA";

const std::string vorn2_game = R"LUA(narvel_version "1.6.3"
main = room { nam = "Lane", dsc = "A lane.", obj = { "gate" }, way = { "yard" } }
gate = obj { nam = "gate", dsc = "A {gate} creaks.", act = "It is shut." }
knife = obj { nam = "knife", inv = "A sharp knife.",
	use = function(s, w) if w == gate then return "You pry the gate open." end end }
yard = room { nam = "Yard", dsc = "A muddy yard." }
function init() take(knife) end
)LUA";

struct ClickCase {
    std::string name;
    std::string file, source;
    std::vector<std::string> clicks;
    std::string expect_text;  // in the scene text after the clicks
    std::string expect_title; // in the title, when given
};

class LinkClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(LinkClicks, RunTheirCommands)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    const ClickCase& c = GetParam();
    WindowGame game(Files{{c.file, c.source}});
    ASSERT_TRUE(game.open());
    for (const auto& text : c.clicks)
        ASSERT_TRUE(game.click(text)) << "no link \"" << text << "\" on the screen: " << game.scene_text();
    EXPECT_NE(game.scene_text().find(c.expect_text), std::string::npos) << game.scene_text();
    if (!c.expect_title.empty())
        EXPECT_NE(game.player().content().title.find(c.expect_title), std::string::npos)
            << game.player().content().title;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkClicks,
    ::testing::Values(
        ClickCase{"thing_walks", "main3.lua", vorn3_game, {"button"}, "The button was pressed.", "After"},
        ClickCase{"thing_acts", "main3.lua", vorn3_game, {"door"}, "A plain door.", "Before"},
        ClickCase{"way", "main3.lua", vorn3_game, {"Yard"}, "A yard.", "The yard"},
        ClickCase{"use_on_target", "main3.lua", vorn3_game, {"key", "door"}, "The door opens.", ""},
        ClickCase{"use_on_itself", "main3.lua", vorn3_game, {"key", "key"}, "The key is rusty.", ""},
        ClickCase{"vorn2_thing", "main.lua", vorn2_game, {"gate"}, "It is shut.", ""},
        ClickCase{"vorn2_way", "main.lua", vorn2_game, {"Yard"}, "A muddy yard.", "Yard"},
        ClickCase{"vorn2_use_on_target", "main.lua", vorn2_game, {"knife", "gate"}, "You pry the gate open.", ""},
        ClickCase{"vorn2_use_on_itself", "main.lua", vorn2_game, {"knife", "knife"}, "A sharp knife.", ""}),
    [](const auto& info) { return info.param.name; });

// Pixels of the box that are clearly of the colour's hue (pure red or blue;
// the edges of letters are mixed with the background).
int count_colour(const PixelBuffer& p, Area a, Rgba c)
{
    int n = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            Rgba q = p.get(x, y);
            int main = c.b == 255 ? q.b : q.r;
            int others = c.b == 255 ? std::max(q.r, q.g) : std::max(q.g, q.b);
            n += main - others > 80;
        }
    return n;
}

TEST(LinkClicksLook, ActiveColourUnderThePointerAndForTheChosenThing)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    WindowGame game(Files{{"main3.lua", vorn3_game}});
    ASSERT_TRUE(game.open());
    auto door = game.player().link_box("door");
    ASSERT_TRUE(door);
    Rgba blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    auto before = game.player().frame();
    ASSERT_TRUE(before);
    EXPECT_GT(count_colour(*before, *door, blue), 5);
    EXPECT_EQ(count_colour(*before, *door, red), 0);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = door->x + door->w / 2;
    motion.motion.y = door->y + door->h / 2;
    SDL_PushEvent(&motion);
    game.settle();
    auto hovered = game.player().frame();
    EXPECT_GT(count_colour(*hovered, *door, red), 5);
    EXPECT_EQ(count_colour(*hovered, *door, blue), 0);

    // The key picked for a use stays active while the pointer goes on.
    auto key = game.player().link_box("key");
    ASSERT_TRUE(key);
    game.click("key");
    game.click_at(2, 2); // a click on nothing unpicks it
    auto after = game.player().frame();
    EXPECT_EQ(count_colour(*after, *key, red), 0) << "a click beside the links drops the chosen thing";
    game.click("key");
    motion.motion.x = 1;
    motion.motion.y = 1;
    SDL_PushEvent(&motion);
    game.settle();
    auto chosen = game.player().frame();
    EXPECT_GT(count_colour(*chosen, *key, red), 5);
}

// The theme's pointer for a use shows while a thing is picked for one.
TEST(LinkClicksLook, ThePointerOfAUse)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    WindowGame game(Files{{"main3.lua", vorn3_game + "\ntheme.set('scr.gfx.cursor.use', 'hand.png')\n"}});
    PixelBuffer hand(16, 16);
    hand.fill(0, 0, -1, -1, {10, 10, 10, 255});
    write_png_file(game.game_dir() + "/hand.png", hand);
    ASSERT_TRUE(game.open());
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    ASSERT_TRUE(game.click("key"));
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    ASSERT_TRUE(game.click("door"));
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}

TEST(LinkClicksMiss, ClickBesideTheLinksRunsNothing)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    WindowGame game(Files{{"main3.lua", vorn3_game}});
    ASSERT_TRUE(game.open());
    std::string before = game.scene_text();
    auto door = game.player().link_box("door");
    ASSERT_TRUE(door);
    game.click_at(door->x + door->w / 2, door->y + door->h * 6); // below the text
    EXPECT_EQ(game.scene_text(), before);
}

// A scene longer than its area scrolls: the arrow at the area's lower
// corner turns a page, the wheel a few lines; a link below the area is
// clicked once it is in view.
TEST(LinkClicksScroll, TheArrowAndTheWheelBringALinkIntoView)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    WindowGame game(Files{{"main3.lua", R"LUA(
room { nam = "main", dsc = function() for i = 1, 60 do p("Line " .. i .. "^") end end, obj = { "end" } }
obj { nam = "end", dsc = "The {end|end}.", act = "You reached the end." }
)LUA"}});
    ASSERT_TRUE(game.open());
    auto before = game.player().link_box("end");
    ASSERT_TRUE(before);
    ASSERT_GT(before->y, 580) << "the link starts below the text area";
    game.click_at(574, 574); // the arrow down, at the area's lower right corner (20 + 560)
    auto paged = game.player().link_box("end");
    ASSERT_TRUE(paged);
    EXPECT_LT(paged->y, before->y - 400);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -50;
    SDL_PushEvent(&wheel);
    game.settle();
    auto end = game.player().link_box("end");
    ASSERT_TRUE(end);
    ASSERT_LE(end->y + end->h, 580);
    ASSERT_TRUE(game.click("end"));
    EXPECT_NE(game.scene_text().find("You reached the end."), std::string::npos);
}

// A refusal is no new screen: it shows above the scene, whose links still work.
TEST(LinkClicksRefused, TheSceneStaysBelowTheRefusal)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    WindowGame game(Files{{"main.lua", R"LUA(narvel_version "1.6.3"
main = room { nam = "Lane", dsc = "A lane.", obj = { "gate", "bell" } }
gate = obj { nam = "gate", dsc = "A {gate} creaks.", act = function() return "It will not move.", false end }
bell = obj { nam = "bell", dsc = "A {bell} hangs.", act = "Ding." }
)LUA"}});
    ASSERT_TRUE(game.open());
    ASSERT_TRUE(game.click("gate"));
    EXPECT_EQ(game.scene_text().find("It will not move."), 0u) << game.scene_text();
    EXPECT_NE(game.scene_text().find("A bell hangs."), std::string::npos) << game.scene_text();
    ASSERT_TRUE(game.click("gate")) << "refused twice, still one refusal above the scene";
    EXPECT_EQ(game.scene_text().rfind("It will not move."), 0u) << game.scene_text();
    ASSERT_TRUE(game.click("bell"));
    EXPECT_NE(game.scene_text().find("Ding."), std::string::npos) << game.scene_text();
    EXPECT_EQ(game.scene_text().find("It will not move."), std::string::npos) << game.scene_text();
}

// A text with an anchor is scrolled so that the anchor is in view.
TEST(LinkClicksScroll, ToTheAnchor)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    WindowGame game(Files{{"main3.lua", R"LUA(
room { nam = "main", dsc = function()
	for i = 1, 60 do p("Line " .. i .. "^") end
	p("{prompt|The prompt}", iface:anchor(), "^")
	for i = 1, 5 do p("After " .. i .. "^") end
end, obj = { "prompt" } }
obj { nam = "prompt", act = "Typed." }
)LUA"}});
    ASSERT_TRUE(game.open());
    auto prompt = game.player().link_box("The prompt");
    ASSERT_TRUE(prompt);
    EXPECT_GE(prompt->y, 20);
    EXPECT_LE(prompt->y + prompt->h, 580);
}

TEST(LinkClicksTitle, AClickOnTheTitleShowsTheWholeSceneAgain)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    WindowGame game(Files{{"main3.lua", vorn3_game}});
    ASSERT_TRUE(game.open());
    ASSERT_TRUE(game.click("door"));
    ASSERT_EQ(game.scene_text().find("A door and a button."), std::string::npos) << game.scene_text();
    game.click_at(400, 30); // the title, centred at the top of the text area
    EXPECT_NE(game.scene_text().find("A door and a button."), std::string::npos) << game.scene_text();
}

} // namespace
} // namespace narvel::test
