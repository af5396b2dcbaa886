// The mouse and fingers reach the game's handlers (vorn3 "click" and
// "finger", vorn2 "click"): a click on the scene picture with its position
// in the picture's own pixels; a click beside it is no event for the
// default filter, and a link there still works; a finger with its id.
#include "../support/window_game.hpp"

#include <SDL.h>

namespace narvel::test {
namespace {

const std::string vorn3_pointer = R"LUA(
require "click"
require "finger"
room { nam = "main", title = "Pointer", pic = "pic.png", obj = { "bell" },
	onclick = function(s, press, button, x, y, px, py) return "Clicked the picture at " .. px .. "," .. py .. "." end,
	onfinger = function(s, press, id, x, y) if press then return "Finger " .. id .. " down." end return true end }
obj { nam = "bell", dsc = "A {bell|bell}.", act = "Ding." }
)LUA";

const std::string vorn2_pointer = R"LUA(narvel_version "1.6.3"
require "click"
main = room { nam = "Pointer", pic = "pic.png", dsc = "",
	click = function(s, x, y) return "Clicked the picture at " .. x .. "," .. y .. "." end }
)LUA";

class PointerReachesGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_available())
            GTEST_SKIP() << "no display";
    }
    std::unique_ptr<WindowGame> start(const std::string& file, const std::string& source)
    {
        auto g = std::make_unique<WindowGame>(Files{{file, source}});
        write_png_file(g->game_dir() + "/pic.png", fixture_picture(200, 100));
        EXPECT_TRUE(g->open());
        return g;
    }
};

TEST_F(PointerReachesGame, AClickOnThePictureInItsPixels)
{
    for (const auto& [file, source] :
         std::vector<std::pair<std::string, std::string>>{{"main3.lua", vorn3_pointer}, {"main.lua", vorn2_pointer}}) {
        auto game = start(file, source);
        auto pic = game->player().picture_box();
        ASSERT_TRUE(pic) << file;
        ASSERT_EQ(pic->w, 200) << "shown at its own size";
        game->click_at(pic->x + 30, pic->y + 40);
        EXPECT_NE(game->scene_text().find("Clicked the picture at 30,40."), std::string::npos)
            << file << ": " << game->scene_text();
    }
}

TEST_F(PointerReachesGame, BesideThePictureTheLinksStillWork)
{
    auto game = start("main3.lua", vorn3_pointer);
    ASSERT_TRUE(game->click("bell"));
    EXPECT_NE(game->scene_text().find("Ding."), std::string::npos) << game->scene_text();
}

TEST_F(PointerReachesGame, AFingerWithItsId)
{
    auto game = start("main3.lua", vorn3_pointer);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    e.tfinger.pressure = 1.0f;
    SDL_PushEvent(&e);
    game->settle();
    EXPECT_NE(game->scene_text().find("Finger 7 down."), std::string::npos) << game->scene_text();
}

// A game that takes every click but answers only some leaves the others to
// the links.
TEST_F(PointerReachesGame, ClicksTheGameLetsPassReachTheLinks)
{
    auto game = start("main3.lua", R"LUA(
require "click"
function click:filter(press) return press end
room { nam = "main", obj = { "bell" },
	onclick = function(s, press, button, x, y, px, py) if px then return "On the picture." end return false end }
obj { nam = "bell", dsc = "A {bell|bell}.", act = "Ding." }
)LUA");
    ASSERT_TRUE(game->click("bell"));
    EXPECT_NE(game->scene_text().find("Ding."), std::string::npos) << game->scene_text();
}

} // namespace
} // namespace narvel::test
