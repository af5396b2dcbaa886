// Cost of starting a game and of one "act" and one "go" (and, in vorn2, one
// "use"), for worlds of 100, 1,000 and 10,000 objects whose current room always
// holds ten, in both runtime generations. Runs the real runtime in-process
// through the host library, as the front-ends do.
#include "bench_game.hpp"

namespace {

using bench::Game;
using bench::world;

// Host start, runtime load, main file, first "look" (with the queries after it).
void BM_Start(benchmark::State& state)
{
    std::string dir = world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Game game(dir);
        benchmark::DoNotOptimize(game.start());
    }
}

// One "act" on an object of the current room, as the host sends it: the
// command and the queries (title, panels, ...) after it.
void BM_Act(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0))));
    game.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("act o5"));
}

// One "go" between the two first rooms, each holding ten objects.
void BM_Go(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0))));
    game.start();
    bool there = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.command(there ? "go main" : "go hall"));
        there = !there;
    }
}

// The runtime alone: `cmd` of the boot driver, without the queries.
void BM_ActRuntimeOnly(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0))));
    game.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.engine->call("cmd", {"act o5"}));
}

// The host's own share of a command: the same calls as BM_Act (the command,
// the queries after it, the warnings), with the runtime's command entry and
// every query answered at once by a stub of the same answers' shape, so that
// what is timed is the boot driver, the protected calls, the values carried
// from Lua and the answer built from them.
void BM_HostShare(benchmark::State& state)
{
    Game game(world(100));
    game.start();
    narvel::CallResult stubbed = game.engine->run_source(R"LUA(
local n = narvel
rawset(iface, 'cmd', function() return 'A room.^^You see {o5|a thing}.\n', true end)
rawset(n, 'get_title', function() return '<b>The room</b>\n' end)
rawset(n, 'get_ways', function() return '<c><a:go 1>Hall</a></c>' end)
rawset(n, 'get_inv', function() return nil end)
rawset(n, 'get_picture', function() return nil end)
rawset(n, 'get_fading', function() return nil end)
rawset(n, 'get_sound', function() return nil end)
rawset(n, 'get_music', function() return nil end)
rawset(n, 'get_music_fading', function() return nil end)
rawset(n, 'get_menu', function() return nil end)
rawset(n, 'get_restart', function() return nil end)
rawset(n, 'get_autosave', function() return nil end)
rawset(n, 'take_warnings', function() return nil end)
)LUA",
                                                         "=stubs");
    if (stubbed.error)
        throw std::runtime_error(*stubbed.error);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("act o5"));
}

// 100 objects in a heap as big as that of 10,000: tells what a bigger heap
// costs (collector, caches) from work done for objects the player cannot see.
void BM_ActPadded(benchmark::State& state)
{
    Game game(world(100, static_cast<int>(state.range(0)) - 100));
    game.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("act o5"));
}

// The same world as a vorn2 game (interface level 1.6.3: object and walk modules).
constexpr narvel::Generation vorn2 = narvel::Generation::vorn2;

void BM_Vorn2Start(benchmark::State& state)
{
    std::string dir = world(static_cast<int>(state.range(0)), 0, vorn2);
    for (auto _ : state) {
        Game game(dir, {}, vorn2);
        benchmark::DoNotOptimize(game.start());
    }
}

void BM_Vorn2Act(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0)), 0, vorn2), {}, vorn2);
    game.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("act o5"));
}

void BM_Vorn2Go(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0)), 0, vorn2), {}, vorn2);
    game.start();
    bool there = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.command(there ? "go main" : "go hall"));
        there = !there;
    }
}

// The player's tool, carried from the start, on an object of the room.
void BM_Vorn2Use(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0)), 0, vorn2), {}, vorn2);
    game.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("use tool, o5"));
}

void BM_Vorn2ActRuntimeOnly(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0)), 0, vorn2), {}, vorn2);
    game.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.engine->call("cmd", {"act o5"}));
}

void BM_Vorn2ActPadded(benchmark::State& state)
{
    Game game(world(100, static_cast<int>(state.range(0)) - 100, vorn2), {}, vorn2);
    game.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("act o5"));
}

#define WORLD_SIZES ->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_Start) WORLD_SIZES;
BENCHMARK(BM_Act) WORLD_SIZES;
BENCHMARK(BM_Go) WORLD_SIZES;
BENCHMARK(BM_ActRuntimeOnly) WORLD_SIZES;
BENCHMARK(BM_HostShare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActPadded)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Vorn2Start) WORLD_SIZES;
BENCHMARK(BM_Vorn2Act) WORLD_SIZES;
BENCHMARK(BM_Vorn2Go) WORLD_SIZES;
BENCHMARK(BM_Vorn2Use) WORLD_SIZES;
BENCHMARK(BM_Vorn2ActRuntimeOnly) WORLD_SIZES;
BENCHMARK(BM_Vorn2ActPadded)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
