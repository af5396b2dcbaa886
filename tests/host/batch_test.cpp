// The batch front-end (stdin not a terminal, no --json) against the
// stand-in runtime: plain text, typed link numbers, requests and errors.
#include "support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace narvel::test {

namespace {

class Batch : public ::testing::Test {
protected:
    void SetUp() override
    {
        vorn_ = write_fake_runtime(root_);
        root_.write("game/main3.lua", "");
    }

    RunResult run(const std::string& input)
    {
        return run_narvel({"--vorn", vorn_, "--savedir", root_.path() + "/s", root_.path() + "/game"}, input);
    }

    std::string done_log() const
    {
        std::ifstream in(root_.path() + "/s/done.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDir root_;
    std::string vorn_;
};

TEST_F(Batch, PlainScreensWithPanels)
{
    RunResult r = run("");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "== [ Room ] ==\nYou said: look\nWays: hall[1]\nInventory: v-inv\n");
}

TEST_F(Batch, TypedNumbersActOnTheLinksShown)
{
    // Each new screen numbers its links afresh.
    RunResult r = run("links\n1\nlinks\n2\nlinks\n1 on 2\n9\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("A box[1] and hall[2]."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("> 1\n== [ Room ] ==\nYou said: act 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("You said: go 2\n"), std::string::npos) << r.out;
    // A menu link and a way cannot be used one on the other, as in the terminal.
    EXPECT_NE(r.out.find("> 1 on 2\nThose two cannot be used one on the other.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("You said: use 1,2\n"), std::string::npos) << r.out;
    // No such link: the player is told, and nothing goes to the game.
    EXPECT_NE(r.out.find("> 9\nThere is no link 9 on the screen.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("You said: 9\n"), std::string::npos) << r.out;
}

TEST_F(Batch, RequestsAreNotedAndRestartIsHonoured)
{
    RunResult r = run("sound\nrestartme\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("noise\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[sound: a.ogg@2,3]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("restarting\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[restart]\n== [ Room ] ==\nYou said: look\n"), std::string::npos) << r.out;
}

TEST_F(Batch, ErrorsGoToStderrAndTheGameGoesOn)
{
    RunResult r = run("boom\nafter\n");
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("error: "), std::string::npos);
    EXPECT_NE(r.err.find("kaboom"), std::string::npos);
    EXPECT_EQ(r.out.find("kaboom"), std::string::npos);
    EXPECT_NE(r.out.find("You said: after"), std::string::npos);
}

// stdout carries only the answers: what the runtime prints (print, io.write,
// io.stdout, also while its world ends) is a log on stderr.
TEST_F(Batch, RuntimeOutputGoesToStderr)
{
    RunResult r = run("print\nstdout\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("printed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wrote"), std::string::npos) << r.out;
    for (const char* printed : {"game output", "more output", "stdout output", "world ended"}) {
        EXPECT_EQ(r.out.find(printed), std::string::npos) << printed << " in stdout:\n" << r.out;
        EXPECT_NE(r.err.find(printed), std::string::npos) << printed << " not in stderr:\n" << r.err;
    }
}

// The world ends (vorn:done) once when the session ends, and once more for
// the old world at each restart, in every front-end.
TEST_F(Batch, TheWorldEndsAtTheEndOfTheSessionAndAtRestart)
{
    struct Case {
        bool json;
        std::string input;
        std::string expected_log;
    };
    std::vector<Case> cases = {
        {false, "", "done\n"},
        {false, "restartme\nafter\n", "done\ndone\n"},
        {true, "", "done\n"},
        {true, "{\"restart\": true}\n", "done\ndone\n"},
    };
    for (const auto& c : cases) {
        std::remove((root_.path() + "/s/done.log").c_str());
        std::vector<std::string> args = {"--vorn", vorn_, "--savedir", root_.path() + "/s", root_.path() + "/game"};
        if (c.json)
            args.insert(args.begin(), "--json");
        RunResult r = run_narvel(args, c.input);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(done_log(), c.expected_log) << (c.json ? "json: " : "batch: ") << c.input;
    }
}

TEST_F(Batch, AnErrorAtTheEndIsReportedAndTheExitIsClean)
{
    RunResult r = run("faildone\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("done broke"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("done broke"), std::string::npos) << r.out;
}

} // namespace

} // namespace narvel::test
