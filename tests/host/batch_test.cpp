// The batch front-end (stdin not a terminal, no --json) against the
// stand-in runtime: plain text, typed link numbers, requests and errors.
#include "support.hpp"

#include <gtest/gtest.h>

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
    EXPECT_NE(r.out.find("You said: use 1,2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("You said: 9\n"), std::string::npos) << r.out; // no such link: sent as typed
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

} // namespace

} // namespace narvel::test
