// The window on the desktop: its title is the game's name; a wider window
// reflows the text into fewer lines; --fullscreen fills the screen; the
// game's timer ticks while the window waits.
#include "../support/window_game.hpp"

#include "core/image_decode.hpp"
#include "core/theme_vars.hpp"

#include <SDL.h>

#include <chrono>

namespace narvel::test {
namespace {

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_available())
            GTEST_SKIP() << "no display";
    }
};

TEST_F(Desktop, TheTitleIsTheGamesName)
{
    WindowGame game(Files{{"main3.lua", "-- $Name:The Lost Key$\nroom { nam = 'main', dsc = 'A room.' }\n"}});
    ASSERT_TRUE(game.open());
    EXPECT_STREQ(SDL_GetWindowTitle(game.player().window().handle()), "The Lost Key");
}

TEST_F(Desktop, ResizingReflowsTheText)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word ";
    WindowGame game(Files{{"main3.lua", "room { nam = 'main', dsc = '" + words +
                                            "and the {e|end}.', obj = { 'e' } }\n"
                                            "obj { nam = 'e', dsc = '' }\n"}});
    ASSERT_TRUE(game.open());
    auto narrow = game.player().link_box("end");
    ASSERT_TRUE(narrow);
    SDL_SetWindowSize(game.player().window().handle(), 1600, 600);
    game.settle(5);
    auto wide = game.player().link_box("end");
    ASSERT_TRUE(wide);
    EXPECT_LT(wide->y, narrow->y) << "the last word should come up a line or more";
    // And back: the same place as before.
    SDL_SetWindowSize(game.player().window().handle(), 800, 600);
    game.settle(5);
    auto again = game.player().link_box("end");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->y, narrow->y);
    EXPECT_EQ(again->x, narrow->x);
}

// On a screen of twice the density everything is twice as many pixels, and
// the text is drawn from a font of twice the size: its edges are as narrow
// as at the plain density (an enlarged picture would blur them).
TEST(DesktopDensity, TextIsDrawnAtTheScreensOwnPixels)
{
    gui::Theme theme = gui::read_theme(ThemeVars{});
    gui::Fonts fonts;
    gui::SceneContent content;
    content.text = "Behind the <a:act 1>heavy oak door</a> a stair goes down.";
    auto lay = [&](double density, gui::Panels& panels, PixelBuffer& canvas) {
        gui::Geometry g;
        g.density = density;
        g.width = static_cast<int>(800 * density);
        g.height = static_cast<int>(600 * density);
        panels.set(content, true);
        panels.lay_out(theme, g, fonts, nullptr);
        canvas = PixelBuffer(g.width, g.height);
        canvas.fill(0, 0, -1, -1, {255, 255, 255, 255});
        panels.draw(canvas, -1, -1, -1, -1);
        return panels.link_box("heavy oak door");
    };
    gui::Panels plain, dense;
    PixelBuffer plain_pixels(1, 1), dense_pixels(1, 1);
    auto a = lay(1.0, plain, plain_pixels);
    auto b = lay(2.0, dense, dense_pixels);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(b->x, 2 * a->x, 6); // the advances of words round apart a little
    EXPECT_EQ(b->y, 2 * a->y);
    EXPECT_NEAR(b->w, 2 * a->w, 4);
    EXPECT_NEAR(b->h, 2 * a->h, 4);
    // The share of the box's pixels that are neither paper nor ink.
    auto edges = [](const PixelBuffer& p, const gui::Area& box) {
        int mixed = 0, inked = 0;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) {
                Rgba c = p.get(x, y);
                if (c.r < 250)
                    ++inked;
                if (c.r > 20 && c.r < 235)
                    ++mixed;
            }
        return static_cast<double>(mixed) / std::max(1, inked);
    };
    EXPECT_LT(edges(dense_pixels, *b), 0.8 * edges(plain_pixels, *a));
}

TEST_F(Desktop, FullscreenFillsTheScreen)
{
    TempDir root;
    root.write("game/main3.lua", "room { nam = 'main', dsc = 'A room.' }\n");
    RunResult r = run_narvel({"--gui", "--fullscreen", "--savedir", root.path() + "/saves", "--screenshot",
                              root.path() + "/shot.png", root.path() + "/game"},
                             "", root.path(), {"SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    DecodedImage shot = decode_image_file(root.path() + "/shot.png");
    ASSERT_TRUE(shot.picture) << shot.error;
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    EXPECT_EQ(shot.picture->width(), mode.w);
    EXPECT_EQ(shot.picture->height(), mode.h);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(Desktop, TheTimerTicks)
{
    WindowGame game(Files{{"main3.lua", R"LUA(
require "timer"
local n = 0
room { nam = "main", dsc = "Waiting.", timer = function() n = n + 1; return "Tick " .. n .. "." end }
timer:set(20)
)LUA"}});
    ASSERT_TRUE(game.open());
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (game.scene_text().find("Tick") == std::string::npos && std::chrono::steady_clock::now() < give_up)
        game.settle(1);
    EXPECT_NE(game.scene_text().find("Tick"), std::string::npos) << game.scene_text();
}

} // namespace
} // namespace narvel::test
