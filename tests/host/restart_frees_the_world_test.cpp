// A restart and a reload make a new world and free the old one whole: a game
// that holds many tables, started over again and again, keeps the process's
// resident memory where one world puts it. Through the real vorn3 runtime.
#include "support.hpp"

#include "engine/game.hpp"
#include "lua/lua.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

namespace narvel::test {

namespace {

// The tables hang on the room's description, which no save keeps, so a
// reload carries a small state over; the look shows they are all there.
const char* heavy_game = R"(local kept = {}
for i = 1, 400000 do
	kept[i] = { i, "thing" .. i }
end
room { nam = "main", dsc = function() return "A room with " .. #kept .. " things." end }
)";

// Resident bytes of this process.
long long resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return -1;
    return resident * sysconf(_SC_PAGESIZE);
}

bool shows_every_table(const Answer& a)
{
    return a.text.is_string() && a.text.get<std::string>().find("A room with 400000 things.") != std::string::npos;
}

struct Case {
    const char* name;
    Answer (*again)(Game&);
    // How many times it runs before the memory settles: a reload boots the
    // new world beside the running one, and the allocator keeps the room of
    // both.
    int settles_after;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RestartFreesTheWorld : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        root_.mkdir("game");
        root_.mkdir("saves");
        root_.write("game/main3.lua", heavy_game);
        player_.folders.game = root_.path() + "/game";
        player_.folders.save = root_.path() + "/saves";
        player_.folders.vorn = real_vorn_dir();
        player_.folders.games = player_.folders.exe = player_.folders.themes = root_.path();
        player_.settings.runtime_output.kind = RuntimeOutput::Kind::process_stderr;
        player_.random.fix(1);
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            old_cwd_ = cwd;
        ASSERT_EQ(chdir(player_.folders.game.c_str()), 0);
    }

    void TearDown() override
    {
        if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << old_cwd_;
    }

    TempDir root_;
    PlayerContext player_;
    std::string old_cwd_;
};

TEST_P(RestartFreesTheWorld, ResidentMemoryStaysAtOneWorld)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the resident size tells nothing";
#endif
    ASSERT_GT(resident_bytes(), 0) << "no /proc/self/statm here";
    Game game(player_, Generation::vorn3, "main3.lua");
    Answer first = game.start();
    ASSERT_TRUE(first.errors.empty()) << first.error_text();
    ASSERT_TRUE(shows_every_table(first)) << first.text;
    // What the Lua state holds: the resident memory a world adds at least.
    const long long world_size = 1024ll * lua_gc(game.session().engine().state(), LUA_GCCOUNT, 0);
    ASSERT_GT(world_size, 20ll << 20) << "the world is too small to measure";
    long long settled = resident_bytes();
    for (int i = 1; i <= 5; ++i) {
        Answer a = GetParam().again(game);
        ASSERT_TRUE(a.errors.empty()) << a.error_text();
        ASSERT_TRUE(shows_every_table(a)) << a.text;
        if (i <= GetParam().settles_after) {
            settled = resident_bytes();
            continue;
        }
        // An old world kept alive would add a whole world; half of one is
        // room enough for the allocator's own slack.
        EXPECT_LT(resident_bytes() - settled, world_size / 2)
            << GetParam().name << " " << i << ": one world is " << (world_size >> 20) << " MiB";
    }
    game.finish();
}

INSTANTIATE_TEST_SUITE_P(Again, RestartFreesTheWorld,
                         ::testing::Values(Case{"restart", [](Game& g) { return g.restart(); }, 0},
                                           Case{"reload", [](Game& g) { return g.reload(); }, 2}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

} // namespace narvel::test
