// The drivers against the real runtime in vorn/, with a small fixture game.
// Skipped (with the reason) while the runtime cannot boot a game.
#include "support.hpp"

#include <gtest/gtest.h>

namespace narvel::test {

namespace {

// The tests count on the order here: the apple is link 1 and its action raises an error, the knife
// is link 2 and is taken, and the garden is the only way, so `go 1` leads there.
const char* fixture_game = R"LUA(
room {
	nam = "main", disp = "Hall", title = "The hall",
	dsc = "A hall. An {apple|apple} lies here.",
	obj = { "apple", "knife" }, way = { "garden" },
}
obj { nam = "apple", dsc = "", act = function() error("the apple is rotten") end,
	used = function(s, w) return "You cut the apple." end }
obj { nam = "knife", dsc = "A {knife}.", act = function(s) take(s); return "Taken." end }
room { nam = "garden", disp = "Garden", dsc = "Flowers." }
)LUA";

// GoogleTest makes a new fixture object for each test, so the game and saves folders are not
// shared between tests.
class RealRuntime : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_ = root_.mkdir("game");
        root_.write("game/main3.lua", fixture_game);
        // With no input the program's first line is the opening look. No line, an error or a text
        // that is not a string skips the test, and the reason shows stderr or that line.
        RunResult probe = run({"--json"}, "");
        auto lines = probe.lines();
        if (lines.empty() || lines[0].contains("error") || !lines[0]["text"].is_string())
            GTEST_SKIP() << "the runtime in vorn/ cannot boot a game yet: "
                         << (lines.empty() ? probe.err : lines[0].dump());
    }

    RunResult run(std::vector<std::string> args, const std::string& input)
    {
        // The shared options follow the test's own, and the game folder comes last as the
        // positional argument.
        args.insert(args.end(), {"--vorn", real_vorn_dir(), "--savedir", root_.path() + "/saves", game_});
        return run_narvel(args, input);
    }

    TempDir root_;
    std::string game_;
};

TEST_F(RealRuntime, JsonSessionWithLinksPanelsAndErrors)
{
    RunResult r = run({"--json"}, "act 2\nact apple\n{\"query\": \"get_inv\", \"args\": [true]}\ngo 1\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto lines = r.lines();
    // The opening look and one answer for each of the four input lines, so answer n belongs to
    // input n and lines[0] to none.
    ASSERT_EQ(lines.size(), 5u) << r.out;
    const json& look = lines[0];
    EXPECT_EQ(look["flag"], true);
    EXPECT_NE(look["text"].get<std::string>().find("<a:obj/act 1>apple</a>"), std::string::npos) << look;
    EXPECT_NE(look["text"].get<std::string>().find("<a:obj/act 2>knife</a>"), std::string::npos) << look;
    EXPECT_NE(look["title"].get<std::string>().find("The hall"), std::string::npos);
    EXPECT_NE(look["ways"].get<std::string>().find(">Garden</a>"), std::string::npos) << look;
    EXPECT_EQ(look["fading"].is_null(), false);

    EXPECT_EQ(lines[1]["flag"], true);
    EXPECT_NE(lines[1]["text"].get<std::string>().find("Taken."), std::string::npos);
    EXPECT_NE(lines[1]["inv"].get<std::string>().find("knife"), std::string::npos);

    // The failed action still answers with a line of its own, holding the place in main3.lua and
    // the message, and the session goes on to the two inputs after it.
    ASSERT_TRUE(lines[2].contains("error")) << lines[2];
    EXPECT_NE(lines[2]["error"].get<std::string>().find("main3.lua:"), std::string::npos);
    EXPECT_NE(lines[2]["error"].get<std::string>().find("the apple is rotten"), std::string::npos);

    EXPECT_EQ(lines[3]["query"], "get_inv");
    EXPECT_FALSE(lines[4].contains("error")) << lines[4];
    EXPECT_NE(lines[4]["text"].get<std::string>().find("Flowers."), std::string::npos) << lines[4];
}

TEST_F(RealRuntime, BatchModeShowsPlainTextAndTypedNumbersClick)
{
    // Without --json the program runs in batch mode.
    RunResult r = run({}, "2\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The fixture's own texts hold no '<', so one found here could only come from markup.
    EXPECT_EQ(r.out.find('<'), std::string::npos) << r.out; // no markup left
    EXPECT_NE(r.out.find("apple[1]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("knife[2]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Taken."), std::string::npos) << r.out; // "2" clicked the knife
    EXPECT_NE(r.out.find("Inventory: "), std::string::npos) << r.out;
}

TEST_F(RealRuntime, BatchModeReportsErrorsOnStderrAndGoesOn)
{
    // The first action raises and the second must still take the knife. The error goes to stderr
    // and leaves the exit code at 0.
    RunResult r = run({}, "act 1\nact 2\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("the apple is rotten"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Taken."), std::string::npos) << r.out;
}

// Unbreakable words show exactly the text the game gave to iface:nb, and a
// link without text still shows its number.
const char* markup_game = R"LUA(
room { nam = "main", disp = "Hall", obj = { "bell" }, dsc = function()
	local words = { [[a\b]], [[x>y^z]], [[c\\d\>e\]], [[\^]], [[<tag>]] }
	for i, w in ipairs(words) do words[i] = iface:nb(w) end
	p(table.concat(words, " ~ "))
	p "A {bell} hangs here."
end }
obj { nam = "bell", act = "Ding." }
)LUA";

TEST_F(RealRuntime, BatchModeShowsUnbreakableWordsAsGivenAndEmptyLinks)
{
    // SetUp has already probed the runtime with the usual fixture, and this replaces that game
    // before the run under test.
    root_.write("game/main3.lua", markup_game);
    RunResult r = run({}, "1\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Lua's long brackets and the raw strings here leave backslashes alone, so the five words are
    // compared character for character. `<tag>` must come through as text, which is why this test
    // cannot forbid '<' as the plain text one does.
    EXPECT_NE(r.out.find(R"(a\b ~ x>y^z ~ c\\d\>e\ ~ \^ ~ <tag>)"), std::string::npos) << r.out;
    // The bell's link has no text to show, so only its number stands in the sentence, and the
    // typed 1 must still reach the bell's action.
    EXPECT_NE(r.out.find("A [1] hangs here."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Ding."), std::string::npos) << r.out;
}

} // namespace

} // namespace narvel::test
