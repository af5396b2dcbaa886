// The JSON-lines driver end to end: the real binary against a stand-in
// runtime, so the protocol is checked whatever state vorn/ is in.
#include "support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <pty.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace narvel::test {

namespace {

class JsonDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        vorn_ = write_fake_runtime(root_);
        game_ = root_.mkdir("game");
        root_.write("game/main3.lua", "-- a game\n");
    }

    // Starts a new process for each call and feeds it the whole input at once. Extra options go in
    // before the game folder, which stays the last argument. Calls within one test share the game
    // and the saves folder.
    RunResult run(const std::string& input, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--json", "--vorn", vorn_, "--savedir", root_.path() + "/saves"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(game_);
        return run_narvel(args, input);
    }

    TempDir root_;
    std::string vorn_;
    std::string game_;
};

// Even with no requests there is one line, because the driver answers a "look" of its own before
// it reads input. In the other tests lines[0] is therefore that look, and the answer to request n
// is lines[n].
TEST_F(JsonDriver, FirstLineAnswersLookWithEveryFieldInOrder)
{
    RunResult r = run("");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : lines[0].items())
        keys.push_back(k);
    // Comparing vectors checks the order of the fields as well as their names, so moving a field
    // in the answer fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"cmd", "text", "flag", "title", "ways", "inv", "picture", "fading",
                                              "music", "sound", "menu", "restart", "autosave", "timer"}));
    EXPECT_EQ(lines[0]["cmd"], "look");
    EXPECT_EQ(lines[0]["text"], "You said: look");
    EXPECT_EQ(lines[0]["flag"], true);
    EXPECT_EQ(lines[0]["title"], "[ Room ]");
    EXPECT_EQ(lines[0]["inv"], "v-inv");
    EXPECT_EQ(lines[0]["fading"], 4);
    EXPECT_TRUE(lines[0]["restart"].is_null());
    EXPECT_TRUE(lines[0]["timer"].is_null());
}

TEST_F(JsonDriver, RequestFormsEachGetOneLine)
{
    RunResult r = run("take box\n"
                      "{\"cmd\": \"info\"}\n"
                      "{\"input\": [\"kbd\", true, \"f7\"]}\n"
                      "{\"tick\": true}\n"
                      "{\"query\": \"get_inv\", \"args\": [true]}\n"
                      "{\"query\": \"answer\", \"args\": [null, 2]}\n"
                      "{\"query\": \"no_such_member\"}\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1]["text"], "You said: take box");
    EXPECT_EQ(lines[2]["text"], "just info");
    EXPECT_TRUE(lines[2]["flag"].is_null());
    EXPECT_EQ(lines[3]["cmd"], "key f7");
    EXPECT_EQ(lines[4]["cmd"], "@timer");
    EXPECT_EQ(lines[4]["text"], "tick!");
    // A query answers with the list of values the call returned, so even a single value comes
    // wrapped in an array.
    EXPECT_EQ(lines[5], (json{{"query", "get_inv"}, {"result", {"h-inv"}}}));
    // A null argument keeps its place instead of being dropped or ending the list, as the null
    // between the two numbers shows.
    EXPECT_EQ(lines[6]["result"], (json{2, nullptr, 2}));
    EXPECT_TRUE(lines[7]["result"].is_null());
}

// An error fills "error" and leaves "text" null, and the command after it is answered as usual, so
// a failing command costs only its own answer.
TEST_F(JsonDriver, LuaErrorIsReportedWithFileAndLineAndSessionGoesOn)
{
    RunResult r = run("boom\nafter\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_TRUE(lines[1].contains("error"));
    EXPECT_NE(lines[1]["error"].get<std::string>().find("kaboom"), std::string::npos);
    // Lua puts the chunk name and line before the message, which is how the file gets into the
    // error text.
    EXPECT_NE(lines[1]["error"].get<std::string>().find("vorn.lua:"), std::string::npos);
    EXPECT_TRUE(lines[1]["text"].is_null());
    EXPECT_FALSE(lines[2].contains("error"));
    EXPECT_EQ(lines[2]["text"], "You said: after");
}

TEST_F(JsonDriver, DebugAddsATracebackToErrors)
{
    auto plain = run("boom\n").lines();
    auto debug = run("boom\n", {"--debug"}).lines();
    ASSERT_EQ(debug.size(), 2u);
    EXPECT_EQ(plain[1]["error"].get<std::string>().find("traceback"), std::string::npos);
    EXPECT_NE(debug[1]["error"].get<std::string>().find("stack traceback"), std::string::npos) << debug[1];
}

TEST_F(JsonDriver, InvalidJsonGivesAnErrorLineAndSessionGoesOn)
{
    RunResult r = run("{not json\n{\"what\": 1}\n{\"input\": 5}\nok\n");
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(lines[i].contains("error")) << lines[i].dump();
    EXPECT_EQ(lines[4]["text"], "You said: ok");
}

TEST_F(JsonDriver, GameOutputGoesToStderrNotIntoTheProtocol)
{
    RunResult r = run("print\n");
    ASSERT_EQ(r.exit_code, 0);
    auto lines = r.lines(); // every stdout line must be JSON
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(r.err.find("game output"), std::string::npos);
    EXPECT_NE(r.err.find("more output"), std::string::npos);
}

// Requests arrive on the same standard input that Lua's io functions would read. The game's read
// must see end of input, hence nil; if it took the next line, "next" would get no answer and the
// line count would be 2.
TEST_F(JsonDriver, GameReadingStdinCannotEatRequests)
{
    auto lines = run("read\nnext\n").lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["text"], "read: nil");
    EXPECT_EQ(lines[2]["text"], "You said: next");
}

TEST_F(JsonDriver, RestartBootsAFreshGame)
{
    // The chunk sets counter to 1, the opening look makes it 2 and "a" makes it 3. "timer" raises
    // it to 4, and then the restart runs the chunk again. Had the old Lua state survived, "counter
    // or 0" would carry on from 4 and the look after the restart would say 6, not 2.
    root_.write("game/main3.lua", "counter = (counter or 0) + 1\n"
                                  "function iface:cmd(t)\n"
                                  "  if t == 'timer' then narvel_timer(100) end\n"
                                  "  counter = counter + 1; return t .. ' ' .. counter, true\n"
                                  "end\n");
    auto lines = run("a\ntimer\n{\"restart\": true}\nb\n").lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1]["text"], "a 3");
    EXPECT_EQ(lines[2]["timer"], 100);
    EXPECT_EQ(lines[3]["cmd"], "look");
    EXPECT_EQ(lines[3]["text"], "look 2"); // a fresh Lua state: counter starts again
    // The interval of 100 set before the restart must not carry over into the new game.
    EXPECT_TRUE(lines[3]["timer"].is_null());
    EXPECT_EQ(lines[4]["text"], "b 3");
}

TEST_F(JsonDriver, TimerAndSoundAreReported)
{
    auto lines = run("timer\nsound\n").lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["timer"], 250);
    // The sound text is kept whole, "@2,3" included, beside the channel and loop as numbers.
    EXPECT_EQ(lines[2]["sound"], (json{{"sound", "a.ogg@2,3"}, {"channel", 2}, {"loop", 3}}));
}

TEST_F(JsonDriver, TickWithoutCommandAnswersNullCommand)
{
    // Replaces the runtime's core with one whose iface has nothing but cmd, so no handler can turn
    // a tick into a command. The tick must still get its line, with a null command and no error,
    // to keep requests and answers in step.
    root_.write("vorn/vorn3/vorn.lua",
                "vorn = setmetatable({}, {__call = function() return {__ini = function() end} end})\n"
                "function vorn:init() iface = {cmd = function(_, t) return t, true end} end\n");
    auto lines = run("{\"tick\": true}\n").lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1]["cmd"].is_null());
    EXPECT_FALSE(lines[1].contains("error"));
    EXPECT_TRUE(lines[1]["timer"].is_null());
}

TEST_F(JsonDriver, SeedMakesRunsRepeatable)
{
    std::string input = "random\nrandom\n";
    auto a = run(input, {"--seed", "42"}).lines();
    auto b = run(input, {"--seed", "42"}).lines();
    auto c = run(input, {"--seed", "43"}).lines();
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(a[1]["text"], b[1]["text"]);
    EXPECT_EQ(a[2]["text"], b[2]["text"]);
    // Two draws are joined before comparing, so seeds 42 and 43 may agree on one of them by chance
    // without failing the test.
    EXPECT_NE(a[1]["text"].dump() + a[2]["text"].dump(), c[1]["text"].dump() + c[2]["text"].dump());
}

// A main file that does not compile: the game cannot run, so after the
// first line that reports it the driver ends with exit status 1.
TEST_F(JsonDriver, ErrorInMainFileIsReportedOnTheFirstLine)
{
    root_.write("game/main3.lua", "x = = 1\n");
    RunResult r = run("look\n");
    ASSERT_EQ(r.exit_code, 1);
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].contains("error"));
    EXPECT_NE(lines[0]["error"].get<std::string>().find("main3.lua:1"), std::string::npos);
}

} // namespace

} // namespace narvel::test

namespace narvel::test {

namespace {

// `narvel --json` reads requests from a terminal as well as from a pipe.
TEST(JsonDriverAtTerminal, ReadsLinesFromATerminalAndEndsAtEndOfInput)
{
    TempDir root;
    std::string vorn = write_fake_runtime(root);
    root.write("game/main3.lua", "");
    std::string out_file = root.path() + "/out";
    int master = -1;
    // The child gets a new terminal as its standard input, output and error, and the parent holds
    // the other end as master.
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Only standard output moves to the file. Input stays on the terminal, whose echo of the
        // typed line therefore cannot mix with the JSON.
        dup2(out, STDOUT_FILENO);
        std::string binary = NARVEL_BINARY, savedir = root.path() + "/s", game = root.path() + "/game";
        execl(binary.c_str(), binary.c_str(), "--json", "--vorn", vorn.c_str(), "--savedir", savedir.c_str(),
              game.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips destructors, so the child does not delete the
        // temporary folder the parent still uses, nor run on into the remaining tests.
        _exit(127);
    }
    // Character 4 is Ctrl-D. The terminal takes it as end of input only at the start of a line, so
    // it must follow the newline. The writes below use sizeof input - 1 to leave out the closing
    // NUL.
    const char input[] = "hello\n\x04"; // a line, then end of input
    ASSERT_EQ(write(master, input, sizeof input - 1), static_cast<ssize_t>(sizeof input - 1));
    // Drain the terminal so the child never blocks on it.
    char buf[256];
    int status = 0;
    // waitpid returns 0 while the child still runs. Once the child's side is closed, read fails at
    // once, and the short sleep keeps the loop from spinning until the exit status is ready.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (read(master, buf, sizeof buf) <= 0)
            usleep(1000);
    }
    // Closed only after the child has ended, since closing the master earlier would hang up its
    // terminal and could kill it with SIGHUP.
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out_file);
    std::stringstream s;
    s << in.rdbuf();
    // Filled by hand only to reuse its lines(), which parses the output as in the piped tests.
    RunResult r;
    r.out = s.str();
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[1]["text"], "You said: hello");
}

} // namespace

} // namespace narvel::test
