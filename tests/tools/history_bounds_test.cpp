// The history of steps back keeps at most its limits, by count and by bytes,
// dropping the oldest steps first and always keeping the current one; through
// the real vorn3 runtime on a game in a temporary folder.
#include "engine/engine.hpp"
#include "engine/history.hpp"
#include "engine/host_context.hpp"
#include "engine/session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every "act coin" adds a kilobyte of text to a saved global: each kept state
// is about a kilobyte bigger than the one before.
const char* game_text = R"(global { count = 0, notes = "" }
room { nam = "main", dsc = "A room.", obj = { "coin" } }
obj { nam = "coin", dsc = "A {coin}.", act = function()
	count = count + 1
	notes = notes .. string.rep("x", 1024)
	return "Count " .. count .. "."
end }
)";

struct Game {
    fs::path dir;
    narvel::HostContext host;
    std::unique_ptr<narvel::Engine> engine;
    std::unique_ptr<narvel::Session> session;
    narvel::History history;

    explicit Game(narvel::HistoryLimits limits)
        : history(limits)
    {
        dir = fs::temp_directory_path() / ("narvel-history-" + std::to_string(getpid()));
        fs::create_directories(dir / "saves");
        std::ofstream(dir / "main3.lua") << game_text;
        host.folders.game = dir.string();
        host.folders.vorn = NARVEL_TEST_VORN;
        host.folders.games = host.folders.exe = host.folders.themes = dir.string();
        host.folders.save = (dir / "saves").string();
        host.random.fix(1);
        if (chdir(dir.c_str()) != 0)
            throw std::runtime_error("cannot enter the game folder");
        engine = std::make_unique<narvel::Engine>(host);
        session = std::make_unique<narvel::Session>(*engine, narvel::Generation::vorn3, "main3.lua");
        session->keep_history(&history);
        EXPECT_TRUE(session->start().errors.empty());
    }
    ~Game()
    {
        session.reset();
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(session->command("act coin").errors.empty());
    }

    std::string undo(long long n)
    {
        narvel::Answer a = history.undo(*session, n);
        return a.errors.empty() ? a.text.get<std::string>() : "error: " + a.error_text();
    }
};

struct Bound {
    // printed by its name alone
    friend void PrintTo(const Bound& b, std::ostream* out) { *out << b.what; }

    const char* what;
    narvel::HistoryLimits limits;
    int steps;         // made
    size_t kept;       // steps kept to take back
    const char* after; // the screen after taking them all back
};

class HistoryBounds : public testing::TestWithParam<Bound> {};

TEST_P(HistoryBounds, KeepsTheNewestSteps)
{
    const Bound& b = GetParam();
    Game game(b.limits);
    game.steps(b.steps);
    EXPECT_EQ(game.history.steps(), b.kept) << b.what;
    EXPECT_LE(game.history.bytes(), b.limits.bytes) << b.what;
    EXPECT_NE(game.undo(1000).find(b.after), std::string::npos) << b.what;
    EXPECT_EQ(game.undo(1), "error: There is no step to take back.") << b.what;
}

INSTANTIATE_TEST_SUITE_P(Limits, HistoryBounds,
                         testing::Values(Bound{"by count", {5, 64 << 20}, 12, 5, "Count 7."},
                                         // the states of steps 10, 11 and 12 hold 10, 11 and 12 KiB of notes:
                                         // 40 KiB keep them, not the one of step 9 as well
                                         Bound{"by bytes", {100, 40 * 1024}, 12, 2, "Count 10."},
                                         Bound{"within both", {100, 64 << 20}, 12, 12, "A room."}),
                         [](const testing::TestParamInfo<Bound>& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

TEST(HistoryBounds, AStateBiggerThanTheLimitStillStaysCurrent)
{
    Game game({100, 512});
    game.steps(3);
    EXPECT_EQ(game.history.steps(), 0u);
    EXPECT_EQ(game.undo(1), "error: There is no step to take back.");
    // the game goes on, and the next step is kept as far as the limit allows
    game.steps(1);
    EXPECT_EQ(game.history.steps(), 0u);
}

} // namespace
