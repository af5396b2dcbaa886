// Tracebacks under --debug: the game's frames first, then the runtime's.
#include "engine/traceback.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

namespace narvel::test {

TEST(Traceback, GameFramesComeFirst)
{
    // Runtime and game frames alternate here, so the expected text shows that each group keeps its
    // own order: main3.lua stays before lib/util.lua, and [C] before kernel.lua and boot.lua.
    std::string in = "main3.lua:5: boom\nstack traceback:\n"
                     "\t[C]: in function 'error'\n"
                     "\tmain3.lua:5: in function 'act'\n"
                     "\t.../vorn/vorn3/core/kernel.lua:480: in function 'method'\n"
                     "\tlib/util.lua:2: in function 'helper'\n"
                     "\t=boot/boot.lua:140: in function <boot/boot.lua:139>";
    EXPECT_EQ(game_frames_first(in), "main3.lua:5: boom\nstack traceback:\n"
                                     "\tmain3.lua:5: in function 'act'\n"
                                     "\tlib/util.lua:2: in function 'helper'\n"
                                     "\t(the runtime's frames:)\n"
                                     "\t[C]: in function 'error'\n"
                                     "\t.../vorn/vorn3/core/kernel.lua:480: in function 'method'\n"
                                     "\t=boot/boot.lua:140: in function <boot/boot.lua:139>");
}

TEST(Traceback, TextWithoutFramesIsLeftAlone)
{
    // The last text names a stack traceback but has no newline after the colon and no frames, so
    // it must come back unchanged.
    for (const char* text : {"", "main3.lua:1: plain", "stack traceback: inline"})
        EXPECT_EQ(game_frames_first(text), text);
}

TEST(Traceback, DebugErrorsOfARealGameShowItsFrameFirst)
{
    TempDir root;
    // The act function sits on the second line of the written file, hence the main3.lua:2 expected
    // below.
    root.write("game/main3.lua", "room { nam = 'main', dsc = 'A room.', obj = { 'bomb' } }\n"
                                 "obj { nam = 'bomb', dsc = '{bomb}', act = function() error('boom') end }\n");
    RunResult r =
        run_narvel({"--json", "--debug", "--savedir", root.path() + "/s", root.path() + "/game"}, "act bomb\n");
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 2u) << r.out << r.err;
    std::string error = lines[1].value("error", "");
    size_t header = error.find("stack traceback:\n");
    // Stop here if the header is absent: npos + 17 would wrap round to 16.
    ASSERT_NE(header, std::string::npos) << error;
    // 17 is the header's length with its newline; the 15 characters compared end at the "i" of
    // "in", leaving the function's description free to vary.
    EXPECT_EQ(error.compare(header + 17, 15, "\tmain3.lua:2: i"), 0) << error;
}

} // namespace narvel::test
