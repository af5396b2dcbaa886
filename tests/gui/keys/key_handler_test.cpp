// Keys go to the game's key handlers first (vorn3 "keys", vorn2 "kbd"), by
// their names in small letters; a key the game does not take is the
// player's: Escape opens the engine's menu, and closes it again.
#include "../support/window_game.hpp"

namespace narvel::test {
namespace {

const std::string vorn3_keys = R"LUA(
require "keys"
function keys:filter(press, key) return press and key ~= "escape" end
room { nam = "main", title = "Keys", dsc = "Press a key.",
	onkey = function(s, press, key) return "You pressed " .. key .. "." end }
)LUA";

const std::string vorn2_kbd = R"LUA(narvel_version "1.6.3"
require "kbd"
hook_keys("space", "f5")
main = room { nam = "Keys", dsc = "Press a key.",
	kbd = function(s, down, key) if down then return "Down: " .. key .. "." end end }
)LUA";

struct KeyCase {
    std::string name;
    std::string file, source;
    std::string key; // SDL's name
    std::string expect;
};

class KeysReachGame : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysReachGame, ItsHandlerAnswers)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    const KeyCase& c = GetParam();
    WindowGame game(Files{{c.file, c.source}});
    ASSERT_TRUE(game.open());
    game.key(c.key);
    EXPECT_NE(game.scene_text().find(c.expect), std::string::npos) << game.scene_text();
    EXPECT_FALSE(game.player().menu().open());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeysReachGame,
    ::testing::Values(KeyCase{"vorn3_space", "main3.lua", vorn3_keys, "Space", "You pressed space."},
                      KeyCase{"vorn3_letter", "main3.lua", vorn3_keys, "A", "You pressed a."},
                      KeyCase{"vorn3_two_words", "main3.lua", vorn3_keys, "Left Shift", "You pressed left shift."},
                      KeyCase{"vorn2_hooked", "main.lua", vorn2_kbd, "Space", "Down: space."},
                      KeyCase{"vorn2_function_key", "main.lua", vorn2_kbd, "F5", "Down: f5."}),
    [](const auto& info) { return info.param.name; });

TEST(KeysReachGameNot, AKeyTheGameRefusesIsThePlayers)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    for (const auto& [file, source] :
         std::vector<std::pair<std::string, std::string>>{{"main3.lua", vorn3_keys}, {"main.lua", vorn2_kbd}}) {
        WindowGame game(Files{{file, source}});
        ASSERT_TRUE(game.open());
        std::string before = game.scene_text();
        game.key("Escape");
        EXPECT_TRUE(game.player().menu().open()) << file;
        EXPECT_EQ(game.scene_text(), before) << file;
        // While the menu is open, keys are its own: the game hears nothing.
        game.key("Space");
        EXPECT_EQ(game.scene_text(), before) << file;
        game.key("Escape");
        EXPECT_FALSE(game.player().menu().open()) << file;
    }
}

// Without key handlers the arrows walk the links, Tab goes over to the
// inventory, Enter clicks; F5 shows the whole scene again.
TEST(KeysReachGameNone, ThePlayersKeysWalkTheLinks)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    WindowGame game(Files{{"main3.lua", R"LUA(
room { nam = "main", title = "Hall", dsc = "A hall.", obj = { "door", "bell" } }
obj { nam = "door", dsc = "A {door|door}.", act = "The door is shut." }
obj { nam = "bell", dsc = "A {bell|bell}.", act = "Ding." }
obj { nam = "key", disp = "key", inv = "A small key.", use = function(s, w) return "The key fits the " .. w.nam .. "." end }
function init() take "key" end
)LUA"}});
    ASSERT_TRUE(game.open());
    game.key("Down");
    game.key("Down");
    game.key("Return");
    EXPECT_NE(game.scene_text().find("Ding."), std::string::npos) << game.scene_text();
    game.key("Tab");    // the key, in the inventory
    game.key("Return"); // picked for a use
    game.key("Tab");    // back in the scene, at its first link: the door
    game.key("Return");
    EXPECT_NE(game.scene_text().find("The key fits the door."), std::string::npos) << game.scene_text();
    game.key("F5");
    EXPECT_NE(game.scene_text().find("A hall."), std::string::npos) << game.scene_text();
}

} // namespace
} // namespace narvel::test
