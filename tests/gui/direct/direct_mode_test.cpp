// Direct mode: the game's screen sprite is the window's content. The render
// callback runs every frame, drawing that a handler does shows at once, and
// the pointer reaches the game in the screen sprite's own pixels however
// large the window is.
#include "../support/window_game.hpp"

#include <SDL.h>

#include <array>

namespace narvel::test {
namespace {

// Counts its render callbacks and hands the count out through narvel.frames, which the test reads
// with a query.
const std::string counting = R"LUA(
require "sprite"
require "theme"
theme.set("scr.w", 320); theme.set("scr.h", 200)
room { nam = "main", dsc = "Unseen." }
sprite.direct(true)
local frames = 0
narvel.frames = function() return frames end
sprite.render_callback(function()
	frames = frames + 1
	sprite.scr():fill("#102030")
end)
)LUA";

// Starts blue, turns green on a key and notes where a click landed. The filters return press, so
// only presses reach the handlers, not releases.
const std::string drawing = R"LUA(
require "sprite"
require "theme"
require "keys"
require "click"
theme.set("scr.w", 320); theme.set("scr.h", 200)
function keys:filter(press) return press end
function click:filter(press) return press end
sprite.direct(true)
sprite.scr():fill("#0000ff")
room { nam = "main", dsc = "Unseen.",
	onkey = function() sprite.scr():fill("#00ff00"); return true end,
	onclick = function(s, press, button, x, y) rawset(_G, "CLICKED", x .. "," .. y); return true end }
narvel.where = function() return rawget(_G, "CLICKED") end
)LUA";

Rgba middle(WindowGame& g)
{
    // Without a frame the colour is a default one, so a test fails on its comparison instead of
    // reading through an empty value.
    auto f = g.player().frame();
    return f ? f->get(f->width() / 2, f->height() / 2) : Rgba{};
}

class DirectMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_available())
            GTEST_SKIP() << "no display";
    }
};

TEST_F(DirectMode, TheRenderCallbackRunsEveryFrame)
{
    WindowGame game(Files{{"main3.lua", counting}});
    ASSERT_TRUE(game.open());
    // Opening the window may already have run some frames, so only the difference between two
    // counts is checked.
    CallResult before = game.session().query("frames", {});
    game.settle(10);
    CallResult after = game.session().query("frames", {});
    ASSERT_FALSE(after.error) << *after.error;
    EXPECT_GE(after.value(0).get<int>() - before.value(0).get<int>(), 10);
    // The count alone would not prove that the drawing arrives; the callback's colour must also be
    // in the window.
    Rgba m = middle(game);
    EXPECT_EQ((std::array<int, 3>{m.r, m.g, m.b}), (std::array<int, 3>{0x10, 0x20, 0x30}));
}

TEST_F(DirectMode, WhatAHandlerDrawsShowsAtOnce)
{
    WindowGame game(Files{{"main3.lua", drawing}});
    ASSERT_TRUE(game.open());
    // Blue has to be seen first, or the green below would not show that the key caused it.
    Rgba m = middle(game);
    EXPECT_EQ((std::array<int, 3>{m.r, m.g, m.b}), (std::array<int, 3>{0, 0, 255}));
    game.key("Space");
    m = middle(game);
    EXPECT_EQ((std::array<int, 3>{m.r, m.g, m.b}), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(DirectMode, ThePointerInTheScreensPixels)
{
    WindowGame game(Files{{"main3.lua", drawing}});
    ASSERT_TRUE(game.open());
    SDL_SetWindowSize(game.player().window().handle(), 640, 400);
    game.settle(5);
    // The size is checked before clicking, because the numbers below hold only if the window
    // really took it.
    auto [w, h] = game.player().window().points();
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    // The window is twice the 320 by 200 screen in both directions, so 320,100 must reach the game
    // as 160,50.
    game.click_at(320, 100);
    CallResult r = game.session().query("where", {});
    EXPECT_EQ(r.value(0), json("160,50"));
}

} // namespace
} // namespace narvel::test
