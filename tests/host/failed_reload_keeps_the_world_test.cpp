// A reload boots the game's files again beside the running world; when that
// fails, the running world keeps its part of the host as it was (its timer,
// its theme and the screen's size), whatever the failed files set before
// they failed. When it works, the new world's theme holds (the timer is then
// the game's state, which the reload carries over). Through the real vorn3
// runtime.
#include "support.hpp"

#include "core/sprite_store.hpp"
#include "engine/game.hpp"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace narvel::test {

namespace {

// The game's files, setting the timer and the screen's width.
std::string game_text(int timer, int width, const std::string& after = "")
{
    return "narvel_timer(" + std::to_string(timer) + ")\n" + "narvel_theme_var('scr.w', '" + std::to_string(width) +
           "')\n" + "room { nam = 'main', dsc = 'A room.' }\n" + after;
}

class FailedReload : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_.mkdir("game");
        root_.mkdir("saves");
        root_.write("game/main3.lua", game_text(500, 1000));
        player_.folders.game = root_.path() + "/game";
        player_.folders.save = root_.path() + "/saves";
        player_.folders.vorn = real_vorn_dir();
        player_.folders.games = player_.folders.exe = player_.folders.themes = root_.path();
        player_.settings.runtime_output.kind = RuntimeOutput::Kind::process_stderr;
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            old_cwd_ = cwd;
        ASSERT_EQ(chdir(player_.folders.game.c_str()), 0);
    }

    void TearDown() override
    {
        if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << old_cwd_;
    }

    // The timer, the theme's width and the screen sprite's width.
    static std::string host_part(Game& game)
    {
        Sprite* screen = game.world().sprites().find(SpriteStore::screen);
        return std::to_string(game.world().timer_interval) + " " + game.world().theme.get("scr.w").value_or("?") + " " +
               (screen ? std::to_string(screen->width()) : "none");
    }

    TempDir root_;
    PlayerContext player_;
    std::string old_cwd_;
};

TEST_F(FailedReload, TheRunningWorldKeepsItsPartOfTheHost)
{
    Game game(player_, Generation::vorn3, "main3.lua");
    Answer first = game.start();
    ASSERT_TRUE(first.errors.empty()) << first.error_text();
    ASSERT_EQ(host_part(game), "500 1000 1000");

    root_.write("game/main3.lua", game_text(20, 640, "error('broken on purpose')\n"));
    Answer failed = game.reload();
    ASSERT_FALSE(failed.errors.empty());
    EXPECT_NE(failed.error_text().find("the game was not reloaded: "), std::string::npos) << failed.error_text();
    EXPECT_EQ(host_part(game), "500 1000 1000");
    EXPECT_TRUE(game.session().command("look").errors.empty()) << "the running world plays on";

    root_.write("game/main3.lua", game_text(20, 640));
    Answer reloaded = game.reload();
    ASSERT_TRUE(reloaded.errors.empty()) << reloaded.error_text();
    EXPECT_EQ(host_part(game).substr(host_part(game).find(' ')), " 640 640");
    game.finish();
}

} // namespace

} // namespace narvel::test
