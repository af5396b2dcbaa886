// The engine's menu in the window: opened by its button and by Escape; it
// saves into a new slot, loads from the list of saves, starts the game
// again after asking, sets the sound volume and quits. Closing the window
// saves into the autosave slot, and the next start offers to resume it.
#include "../support/window_game.hpp"

#include <SDL.h>

#include <filesystem>
#include <unistd.h>

namespace narvel::test {
namespace {

namespace fs = std::filesystem;

const std::string game_source = R"LUA(
room { nam = "main", title = "Start", dsc = "The first room.", obj = { "lever" } }
obj { nam = "lever", dsc = "A {lever|lever}.", act = function() walk "moved" end }
room { nam = "moved", title = "Moved", dsc = "The second room." }
)LUA";

class EngineMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_available())
            GTEST_SKIP() << "no display";
    }
    static std::string title(WindowGame& g) { return g.player().content().title; }
};

TEST_F(EngineMenu, SavesIntoANewSlotAndLoadsFromTheList)
{
    WindowGame game(Files{{"main3.lua", game_source}});
    ASSERT_TRUE(game.open());
    ASSERT_TRUE(game.click("lever"));
    ASSERT_NE(title(game).find("Moved"), std::string::npos);
    game.key("Escape");
    ASSERT_TRUE(game.player().menu().open());
    ASSERT_TRUE(game.click("Save"));
    ASSERT_TRUE(game.click("New save"));
    EXPECT_FALSE(game.player().menu().open());
    EXPECT_TRUE(fs::exists(game.save_dir() + "/save-1"));
    ASSERT_FALSE(game.player().content().notes.empty());
    EXPECT_EQ(game.player().content().notes.back().text, "Saved as \"save-1\".");

    // Back at the start, the save brings the second room again.
    game.key("Escape");
    ASSERT_TRUE(game.click("Start again"));
    ASSERT_TRUE(game.click("Yes"));
    ASSERT_NE(title(game).find("Start"), std::string::npos);
    game.key("Escape");
    ASSERT_TRUE(game.click("Load"));
    ASSERT_TRUE(game.click("save-1")) << game.player().menu().markup();
    EXPECT_FALSE(game.player().menu().open());
    EXPECT_NE(title(game).find("Moved"), std::string::npos);
}

TEST_F(EngineMenu, ItsButtonAndTheVolume)
{
    WindowGame game(Files{{"main3.lua", game_source}});
    ASSERT_TRUE(game.open());
    // The default theme's button is at 776, 576 of the 800 x 600 screen.
    game.click_at(786, 586);
    ASSERT_TRUE(game.player().menu().open());
    int before = game.player().audio().volume();
    ASSERT_TRUE(game.click("-"));
    EXPECT_EQ(game.player().audio().volume(), before - 10);
    ASSERT_TRUE(game.click("+"));
    EXPECT_EQ(game.player().audio().volume(), before);
    ASSERT_TRUE(game.click("Back to the game"));
    EXPECT_FALSE(game.player().menu().open());
    // Asking to start again and saying no leaves the game as it is.
    ASSERT_TRUE(game.click("lever"));
    game.key("Escape");
    ASSERT_TRUE(game.click("Start again"));
    ASSERT_TRUE(game.click("No"));
    EXPECT_NE(title(game).find("Moved"), std::string::npos);
}

TEST_F(EngineMenu, TheKeysWalkIt)
{
    WindowGame game(Files{{"main3.lua", game_source}});
    ASSERT_TRUE(game.open());
    ASSERT_TRUE(game.click("lever"));
    game.key("Escape");
    // Back to the game, Save, Load, Start again: the fourth link.
    for (int i = 0; i < 4; ++i)
        game.key("Down");
    game.key("Return");
    ASSERT_EQ(game.player().menu().page(), gui::Menu::Page::restart);
    game.key("Down"); // Yes
    game.key("Return");
    EXPECT_FALSE(game.player().menu().open());
    EXPECT_NE(title(game).find("Start"), std::string::npos) << title(game);
}

TEST_F(EngineMenu, QuitAndClosingSaveForLaterAndTheNextStartOffersToResume)
{
    std::string autosave;
    {
        WindowGame game(Files{{"main3.lua", game_source}});
        ASSERT_TRUE(game.open());
        ASSERT_TRUE(game.click("lever"));
        game.key("Escape");
        ASSERT_TRUE(game.click("Quit"));
        EXPECT_TRUE(game.player().left());
        ASSERT_TRUE(fs::exists(game.save_dir() + "/autosave"));
        // Kept beyond this game's folders, for the next starts.
        autosave = (fs::temp_directory_path() / ("narvel-window-autosave-" + std::to_string(getpid()))).string();
        fs::copy_file(game.save_dir() + "/autosave", autosave, fs::copy_options::overwrite_existing);
    }
    for (bool resume : {true, false}) {
        WindowGame game(Files{{"main3.lua", game_source}});
        fs::copy_file(autosave, game.save_dir() + "/autosave");
        ASSERT_TRUE(game.open(true));
        ASSERT_TRUE(game.player().menu().open());
        EXPECT_EQ(game.player().menu().page(), gui::Menu::Page::resume);
        ASSERT_TRUE(game.click(resume ? "Yes" : "No"));
        EXPECT_FALSE(game.player().menu().open());
        EXPECT_NE(title(game).find(resume ? "Moved" : "Start"), std::string::npos) << title(game);
    }

    // Leaving at the offer keeps the autosave that was not taken up.
    {
        WindowGame game(Files{{"main3.lua", game_source}});
        fs::copy_file(autosave, game.save_dir() + "/autosave");
        ASSERT_TRUE(game.open(true));
        ASSERT_EQ(game.player().menu().page(), gui::Menu::Page::resume);
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        game.settle();
        EXPECT_TRUE(game.player().left());
        WindowGame again(Files{{"main3.lua", game_source}});
        fs::copy_file(game.save_dir() + "/autosave", again.save_dir() + "/autosave");
        ASSERT_TRUE(again.open(true));
        ASSERT_TRUE(again.click("Yes"));
        EXPECT_NE(title(again).find("Moved"), std::string::npos) << title(again);
    }
    fs::remove(autosave);

    // Closing the window is leaving too.
    WindowGame game(Files{{"main3.lua", game_source}});
    ASSERT_TRUE(game.open());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    game.settle();
    EXPECT_TRUE(game.player().left());
    EXPECT_TRUE(fs::exists(game.save_dir() + "/autosave"));
}

} // namespace
} // namespace narvel::test
