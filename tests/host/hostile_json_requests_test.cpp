// Hostile JSON requests against the real runtime: values nested very deeply
// or with a great many arguments get an error answer (or are handed on), and
// the session goes on; none may crash the host.
#include "support.hpp"

#include <gtest/gtest.h>

namespace narvel::test {

namespace {

// Puts depth copies of open before inner and as many copies of close after it, so the brackets
// balance however deep they go: nested("[", "", "]", 2) gives "[[]]". The deep cases are thus
// well-formed JSON, and depth is what sets them apart.
std::string nested(const std::string& open, const std::string& inner, const std::string& close, int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// Each item brings its own leading comma, so the result can only continue a list that already has
// an element: "[1" + many("1", 299) + "]" holds 300 values.
std::string many(const std::string& item, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += ", " + item;
    return s;
}

struct RequestCase {
    const char* what;
    std::string line;
    bool error; // answered with an error, else handed on as usual
};

TEST(HostileRequests, DeepOrHugeRequestsLeaveTheSessionRunning)
{
    TempDir root;
    std::string game = root.mkdir("game");
    root.write("game/main3.lua", "room { nam = 'main', dsc = 'A room.' }\n"
                                 "narvel.count = function(_, ...) return select('#', ...) end\n");
    // The cases lie on both sides of what is accepted: 50 levels and 300 arguments are handed on,
    // 300 levels and two million arguments are not. Their order matters, since the checks on
    // "result" at the end pick answers by position.
    std::vector<RequestCase> cases = {
        {"arrays 30 deep as arguments", "{\"query\": \"count\", \"args\": [" + nested("[", "", "]", 30) + "]}", false},
        {"objects 30 deep as arguments", "{\"query\": \"count\", \"args\": [" + nested("{\"a\": ", "1", "}", 30) + "]}",
         false},
        {"arrays 50 deep in an event", "{\"input\": [\"kbd\", " + nested("[", "", "]", 50) + "]}", false},
        {"arrays 300 deep as arguments", "{\"query\": \"count\", \"args\": [" + nested("[", "", "]", 300) + "]}", true},
        {"arrays 200000 deep in an event", "{\"input\": [\"kbd\", " + nested("[", "", "]", 200000) + "]}", true},
        {"arrays 200000 deep in no request", "{\"what\": " + nested("[", "", "]", 200000) + "}", true},
        {"objects 200000 deep in a command", "{\"cmd\": \"look\", \"x\": " + nested("{\"a\": ", "1", "}", 200000) + "}",
         true},
        {"300 arguments", "{\"query\": \"count\", \"args\": [1" + many("1", 299) + "]}", false},
        {"two million arguments", "{\"query\": \"count\", \"args\": [1" + many("1", 1999999) + "]}", true},
        {"two million event values", "{\"input\": [\"kbd\"" + many("1", 2000000) + "]}", true},
    };
    std::string input;
    // A plain "look" follows each request, so its answer shows whether the session outlived that
    // request.
    for (const auto& c : cases)
        input += c.line + "\nlook\n";
    RunResult r = run_narvel({"--json", "--vorn", real_vorn_dir(), "--savedir", root.path() + "/saves", game}, input);
    ASSERT_EQ(r.exit_code, 0) << r.err.substr(0, 2000);
    auto lines = r.lines();
    // The driver's own first look gives one line and each case two, so ten cases give 21. The
    // indexing below relies on this.
    ASSERT_EQ(lines.size(), 1 + 2 * cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const json& answer = lines[1 + 2 * i];
        const json& look = lines[2 + 2 * i];
        EXPECT_EQ(answer.contains("error"), cases[i].error) << cases[i].what << ": " << answer.dump().substr(0, 300);
        EXPECT_EQ(look["text"], "A room.\n") << cases[i].what;
    }
    // Case 0 passes one argument, however deep it is, so the count is 1.
    EXPECT_EQ(lines[1]["result"], json::array({1})) << lines[1].dump();
    EXPECT_EQ(lines[15]["result"], json::array({300})) << lines[15].dump().substr(0, 300);
}

} // namespace

} // namespace narvel::test
