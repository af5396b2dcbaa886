// The games that ship with narvel, played from start to end in the window
// by clicks alone, as a player would: the tutorial (vorn2, with its music),
// The Last Light (vorn3) and The Old Mill (vorn2). "inv:" clicks a thing
// of the inventory; a use is that click, then one on the target.
#include "../support/window_game.hpp"

namespace narvel::test {
namespace {

// One game to play. The name becomes the end of the test's name, so it must be unique in the list
// and hold only letters, digits and underscores.
struct Playthrough {
    std::string name;
    // Also decides below whether the music is checked, so a tutorial moved to another folder needs
    // the comparison in the test changed with it.
    std::string folder;
    // Played in order from the first screen. Each entry relies on the state the earlier ones left,
    // so one cannot be dropped or moved on its own.
    std::vector<std::string> clicks;
    std::string ending; // in the last scene's text
};

class PlaythroughGames : public ::testing::TestWithParam<Playthrough> {};

TEST_P(PlaythroughGames, FromStartToEndByClicks)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    const Playthrough& p = GetParam();
    // No files are handed over: the game comes from its own folder, as it ships.
    WindowGame game(Files{}, p.folder);
    ASSERT_TRUE(game.open());
    for (const auto& c : p.clicks) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. "inv:key" gives true and the text "key" after its four-character prefix;
        // "door" gives false and is looked for in the scene as it stands.
        bool inventory = c.rfind("inv:", 0) == 0;
        std::string text = inventory ? c.substr(4) : c;
        bool clicked = inventory ? game.click_inventory(text) : game.click(text);
        // Stops at the first link that is not there, as the later clicks would only fail for the
        // same reason. The message shows the scene and the inventory at that moment, which tells a
        // renamed link from a wrong turn earlier.
        ASSERT_TRUE(clicked) << "no link \"" << c << "\" on the screen:\n"
                             << game.scene_text() << "\ninventory: " << game.player().content().inv;
        // Looked at after every click, so an error is caught at the step that raised it. The
        // emptiness test comes first because back() needs at least one note.
        ASSERT_TRUE(game.player().content().notes.empty() || !game.player().content().notes.back().error)
            << game.player().content().notes.back().text;
    }
    EXPECT_NE(game.scene_text().find(p.ending), std::string::npos) << game.scene_text();
    // The name of the music is expected even without a sound device; that it really plays is asked
    // only when there is one.
    if (p.folder == "games/bundled") {
        EXPECT_EQ(game.player().audio().music(), "narvel.ogg");
        if (game.player().audio().available())
            EXPECT_TRUE(game.player().audio().music_playing());
    }
}

// The last argument names each test after its game, as in
// Games/PlaythroughGames.FromStartToEndByClicks/mill.
INSTANTIATE_TEST_SUITE_P(
    Games, PlaythroughGames,
    ::testing::Values(Playthrough{"tutorial",
                                  "games/bundled",
                                  {"English",    "Next",      "sheet of paper", "pencil",     "Next",
                                   "inv:paper",  "inv:paper", "inv:pencil",     "inv:pencil", "Next",
                                   "inv:pencil", "desk",      "desk",           "apple",      "Next",
                                   "inv:pencil", "inv:paper", "inv:paper",      "inv:paper",  "inv:apple",
                                   "inv:apple",  "Next",      "Lesson 6",       "Last lesson"},
                                  "Good luck!"},
                      Playthrough{"sample",
                                  "games/sample",
                                  {"seaweed", "key", "inv:key", "door", "Hall", "Cellar", "matches", "oil", "Hall",
                                   "Lamp room", "inv:oil", "lamp", "inv:matches", "lamp"},
                                  "light blazes out over the sea"},
                      Playthrough{"mill",
                                  "games/mill",
                                  {"sack",
                                   "Martha",
                                   "May I grind my grain there?",
                                   "Why is it silent?",
                                   "Goodbye.",
                                   "Yard",
                                   "bucket",
                                   "key",
                                   "inv:key",
                                   "door",
                                   "Stream",
                                   "branch",
                                   "Yard",
                                   "Mill",
                                   "inv:sack",
                                   "hopper",
                                   "lever",
                                   "Loft",
                                   "bag",
                                   "Mill",
                                   "inv:bag",
                                   "flour",
                                   "Yard",
                                   "Lane"},
                                  "THE END"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace narvel::test
