// `narvel --gui --screenshot FILE GAME` draws a fixture game's first screen
// (after --commands) in a real window and writes it; the pictures are
// compared with golden ones: the panels and their text styles, a scene
// picture with a picture in the line, a centred title, a vorn2 game, and the
// screen sprite of direct mode.
#include "../support/window_game.hpp"

#include "core/image_decode.hpp"

#include <fstream>

namespace narvel::test {
namespace {

// Put in front of a case's own source. On a 400 x 300 screen the text panel covers x 10 to 260 and
// the inventory x 270 to 390, both y 10 to 290. A case may set any of these again, since its lines
// run later and win. A change here alters the pictures of all the cases that start with it.
const std::string theme_lines = R"LUA(
require "theme"
theme.set("scr.w", 400); theme.set("scr.h", 300)
theme.set("scr.col.bg", "#f4f0e0")
theme.set("win.x", 10); theme.set("win.y", 10); theme.set("win.w", 250); theme.set("win.h", 280)
theme.set("inv.x", 270); theme.set("inv.y", 10); theme.set("inv.w", 120); theme.set("inv.h", 280)
theme.set("win.col.fg", "#202020"); theme.set("win.col.link", "#0050c0"); theme.set("inv.col.link", "#007000")
theme.set("win.fnt.size", 14); theme.set("inv.fnt.size", 14)
)LUA";

// One picture to take. The name serves twice, as the end of the test's name and as the key of the
// golden picture, so a renamed case no longer finds its old one.
struct ScreenCase {
    std::string name;
    // Names inside the game folder, each with its content. The name of the main file tells the two
    // kinds of game apart here: main3.lua for vorn3, main.lua for vorn2.
    std::map<std::string, std::string> files;
    std::string commands; // lines for --commands; empty: none
    bool picture = false; // the game folder gets pic.png and dot.png
};

std::vector<ScreenCase> cases()
{
    // Each case is laid out so that its subject must show. The horizontal inventory starts at y
    // 250, below a text panel that ends at 240. Thirty lines at font size 14 need at least 420
    // pixels and the panel has 280, so the long story has to scroll. The direct mode callback
    // paints the same rectangles at every call, so the picture does not depend on how many frames
    // ran before it was taken.
    return {
        {"text_and_panels",
         {{"main3.lua", theme_lines + R"LUA(
room {
	nam = "main", title = "The Study",
	dsc = function()
		p(iface:bold("Bold"), ", ", iface:em("italic"), ", ", iface:under("underlined"), " and ", iface:st("struck"), " words.^")
		p(iface:center("A centred line"), "^")
		p("Tab:", iface:tab(120), "here.", iface:tab(240, "right"), "Right.^")
		p(iface:tab(125, "center"), "Centred on 125^")
		p(iface:nb("never broken apart"), " and a {book|book} on the desk,")
		p("with words enough to wrap onto the next line of the panel.")
	end,
	way = { "hall", "yard" },
	obj = { "book" },
}
obj { nam = "book", act = "A book." }
room { nam = "hall", disp = "Hall", dsc = "A hall." }
room { nam = "yard", disp = "Yard", dsc = "A yard." }
obj { nam = "lamp", disp = "lamp", inv = "A lamp." }
obj { nam = "coin", disp = "coin", inv = "A coin." }
function init() take "lamp"; take "coin" end
)LUA"}},
         "",
         false},
        {"picture_and_horizontal_inventory",
         {{"main3.lua", theme_lines + R"LUA(
theme.set("inv.x", 10); theme.set("inv.y", 250); theme.set("inv.w", 380); theme.set("inv.h", 40)
theme.set("win.w", 380); theme.set("win.h", 230)
theme.set("inv.mode", "horizontal")
room {
	nam = "main", title = "A Long Title Set In The Middle", pic = "pic.png",
	dsc = function() p("A dot ", iface:img("dot.png"), " in the line, then text.") end,
}
obj { nam = "lamp", disp = "lamp", inv = "A lamp." }
obj { nam = "coin", disp = "coin", inv = "A coin." }
obj { nam = "rope", disp = "rope", inv = "A rope." }
function init() take "lamp"; take "coin"; take "rope" end
)LUA"}},
         "",
         true},
        {"scrolling_text_with_button_pictures",
         {{"main3.lua", theme_lines + R"LUA(
theme.set("win.gfx.down", "dot.png"); theme.set("win.down.x", 240); theme.set("win.down.y", 270)
room {
	nam = "main", title = "A Long Story",
	dsc = function()
		for i = 1, 30 do p("Line number " .. i .. " of a story too long for its panel.^") end
	end,
}
)LUA"}},
         "",
         true},
        {"after_commands",
         {{"main3.lua", theme_lines + R"LUA(
room { nam = "main", title = "Before", dsc = "Press the {button|button}.", obj = { "button" } }
obj { nam = "button", act = function() walk "after" end }
room { nam = "after", title = "After", dsc = "The button was pressed." }
)LUA"}},
         "act button\n",
         false},
        {"vorn2_game",
         {{"main.lua", R"LUA(narvel_version "1.6.3"
require "theme"
theme.set("scr.w", 400); theme.set("scr.h", 300)
theme.set("win.x", 10); theme.set("win.y", 10); theme.set("win.w", 250); theme.set("win.h", 280)
theme.set("inv.x", 270); theme.set("inv.y", 10); theme.set("inv.w", 120); theme.set("inv.h", 280)
theme.set("win.fnt.size", 14); theme.set("inv.fnt.size", 14)
main = room { nam = "Lane", dsc = "A muddy lane.", way = { "yard" }, obj = { "sack", "stick" } }
sack = obj { nam = "sack", dsc = "A {sack} leans on the gate.", tak = "Taken." }
stick = obj { nam = "stick", dsc = "A {stick} lies in the mud.", tak = "Taken." }
yard = room { nam = "Yard", dsc = "A yard." }
)LUA"}},
         "act stick\n",
         false},
        {"direct_mode",
         {{"main3.lua", R"LUA(
require "sprite"
require "theme"
theme.set("scr.w", 320); theme.set("scr.h", 200)
room { nam = "main", dsc = "Not shown in direct mode." }
sprite.direct(true)
local frames = 0
sprite.render_callback(function()
	frames = frames + 1
	local s = sprite.scr()
	s:fill("#203040")
	s:fill(20, 20, 120, 60, "#e0a020")
	s:fill(200, 100, 80, 80, "#40c060")
end)
)LUA"}},
         "",
         false},
    };
}

class Screenshot : public ::testing::TestWithParam<ScreenCase> {};

// Runs the program itself with the case's game and judges only what it leaves behind: the exit
// code and the picture file.
TEST_P(Screenshot, MatchesGolden)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    const ScreenCase& c = GetParam();
    // The game, its saves, the commands and the picture all live in this folder of the test's own,
    // so no case meets the saves of another.
    TempDir root;
    root.mkdir("game");
    for (const auto& [name, content] : c.files)
        root.write("game/" + name, content);
    // The pictures are drawn here and not stored, so their sizes and colours are part of what the
    // golden pictures show. dot.png serves both as the picture in the line and as the scroll
    // button: at 240, 270 its 12 pixels end at 252, 282, still inside the panel.
    if (c.picture) {
        write_png_file(root.path() + "/game/pic.png", fixture_picture(160, 80));
        PixelBuffer dot(12, 12);
        dot.fill(0, 0, -1, -1, {200, 30, 30, 255});
        write_png_file(root.path() + "/game/dot.png", dot);
    }
    std::vector<std::string> args = {"--gui", "--savedir", root.path() + "/saves", "--screenshot",
                                     root.path() + "/shot.png"};
    // With no commands the option is left out altogether, so the shot is of the first screen. With
    // "act button" the game has already walked to the room "After" when it is taken.
    if (!c.commands.empty()) {
        root.write("commands.txt", c.commands);
        args.push_back("--commands");
        args.push_back(root.path() + "/commands.txt");
    }
    // The game folder goes last, after all the options.
    args.push_back(root.path() + "/game");
    // SDL's dummy audio driver lets the run do without a sound device.
    RunResult r = run_narvel(args, "", root.path(), {"SDL_AUDIODRIVER=dummy"});
    // Without a clean exit there is no picture worth comparing, so the test ends here and shows
    // what the program printed as its error.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    DecodedImage shot = decode_image_file(root.path() + "/shot.png");
    // Must hold before the picture is dereferenced below; a missing or unreadable file ends the
    // test with the decoder's message.
    ASSERT_TRUE(shot.picture) << shot.error;
    EXPECT_TRUE(matches_golden(*shot.picture, c.name));
}

// cases() supplies the parameters, so a new entry there becomes a test without a change here,
// named for example Fixtures/Screenshot.MatchesGolden/direct_mode.
INSTANTIATE_TEST_SUITE_P(Fixtures, Screenshot, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// Relative names are meant from where narvel was started, and a commands
// file that cannot be read is an error, not a silent first screen.
TEST(ScreenshotFiles, RelativeNamesAndMissingCommands)
{
    if (!windows_available())
        GTEST_SKIP() << "no display";
    TempDir root;
    root.write("game/main3.lua", "room { nam = 'main', dsc = 'A room.' }\n");
    // The saves, the picture and the game are all given without a folder, unlike in the golden
    // tests, where each path is a full one under the root.
    RunResult r = run_narvel({"--gui", "--savedir", "saves", "--screenshot", "shot.png", "game"}, "", root.path(),
                             {"SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Looked for beside the game folder and not in it. That it decodes is enough, as this test is
    // about where the file lands.
    EXPECT_TRUE(decode_image_file(root.path() + "/shot.png").picture);

    // nothing.txt is never written. The picture gets a new name because shot.png is already there
    // from the first run and would hide whether this one wrote anything.
    RunResult missing =
        run_narvel({"--gui", "--savedir", "saves", "--commands", "nothing.txt", "--screenshot", "other.png", "game"},
                   "", root.path(), {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(missing.exit_code, 2);
    // The message has to name the file that could not be read.
    EXPECT_NE(missing.err.find("nothing.txt"), std::string::npos) << missing.err;
    // A stream on a file that cannot be opened converts to false, so this holds when no picture
    // was written.
    EXPECT_FALSE(std::ifstream(root.path() + "/other.png"));
}

} // namespace
} // namespace narvel::test
