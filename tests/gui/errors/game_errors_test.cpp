// A fault in the game never ends the window: the player reads the message
// with the game's file and line under the text, and plays on; a render
// callback that fails every frame tells of it once.
#include "../support/window_game.hpp"

namespace narvel::test {
namespace {

class GameErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_available())
            GTEST_SKIP() << "no display";
    }
    static std::vector<std::string> errors(WindowGame& g)
    {
        std::vector<std::string> out;
        for (const auto& n : g.player().content().notes)
            if (n.error)
                out.push_back(n.text);
        return out;
    }
};

TEST_F(GameErrors, AFailingHandlerIsShownAndThePlayGoesOn)
{
    WindowGame game(Files{{"main3.lua", R"LUA(
room { nam = "main", obj = { "trap", "bell" } }
obj { nam = "trap", dsc = "A {trap|trap}.", act = function() error("the trap is broken") end }
obj { nam = "bell", dsc = "A {bell|bell}.", act = "Ding." }
)LUA"}});
    ASSERT_TRUE(game.open());
    ASSERT_TRUE(game.click("trap"));
    auto shown = errors(game);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("main3.lua:3:"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("the trap is broken"), std::string::npos) << shown[0];
    ASSERT_TRUE(game.click("bell"));
    EXPECT_NE(game.scene_text().find("Ding."), std::string::npos);
    EXPECT_TRUE(errors(game).empty()) << "an error is shown with its answer only";
}

TEST_F(GameErrors, ARenderCallbackThatFailsIsToldOfOnce)
{
    WindowGame game(Files{{"main3.lua", R"LUA(
require "sprite"
room { nam = "main", dsc = "Drawn." }
sprite.direct(true)
sprite.render_callback(function() error("cannot draw") end)
)LUA"}});
    ASSERT_TRUE(game.open());
    game.settle(10);
    EXPECT_FALSE(game.player().left());
    auto shown = errors(game);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("cannot draw"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("main3.lua:5:"), std::string::npos) << shown[0];
}

} // namespace
} // namespace narvel::test
