// Cost of starting a vorn3 game and of one "act" and one "go", for worlds of
// 100, 1,000 and 10,000 objects whose current room always holds ten. Runs the
// real runtime in-process through the host library, as the front-ends do.
#include "engine/engine.hpp"
#include "engine/host_context.hpp"
#include "engine/session.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path& scratch()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("narvel-bench-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Generated once per size for the whole run; `padding` plain tables of an
// object's shape are held by the game but not registered.
std::string world(int objects, int padding = 0)
{
    static std::map<std::pair<int, int>, std::string> made;
    auto it = made.find({objects, padding});
    if (it != made.end())
        return it->second;
    fs::path dir = scratch() / ("world" + std::to_string(objects) + "-" + std::to_string(padding));
    std::string command = std::string(BENCH_PYTHON) + " " + BENCH_GEN_WORLD + " " + std::to_string(objects) + " "
                          + dir.string() + " " + std::to_string(padding);
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("gen_world.py failed: " + command);
    return made[{objects, padding}] = dir.string();
}

// One running game: host, Lua state and session, started with its first "look".
struct Game {
    narvel::HostContext host;
    std::unique_ptr<narvel::Engine> engine;
    std::unique_ptr<narvel::Session> session;

    explicit Game(const std::string& dir)
    {
        host.folders.game = dir;
        host.folders.vorn = BENCH_VORN_DIR;
        host.folders.games = dir;
        host.folders.exe = dir;
        host.folders.themes = dir;
        host.folders.save = (scratch() / "saves").string();
        fs::create_directories(host.folders.save);
        host.random.fix(1);
        if (chdir(dir.c_str()) != 0)
            throw std::runtime_error("cannot enter " + dir);
        engine = std::make_unique<narvel::Engine>(host);
        session = std::make_unique<narvel::Session>(*engine, narvel::Generation::vorn3, "main3.lua");
    }

    narvel::Answer start() { return checked(session->start()); }
    narvel::Answer command(const std::string& text) { return checked(session->command(text)); }

    static narvel::Answer checked(narvel::Answer a)
    {
        if (!a.errors.empty())
            throw std::runtime_error(a.error_text());
        return a;
    }
};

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

// 100 objects in a heap as big as that of 10,000: tells what a bigger heap
// costs (collector, caches) from work done for objects the player cannot see.
void BM_ActPadded(benchmark::State& state)
{
    Game game(world(100, static_cast<int>(state.range(0)) - 100));
    game.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("act o5"));
}

#define WORLD_SIZES ->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_Start) WORLD_SIZES;
BENCHMARK(BM_Act) WORLD_SIZES;
BENCHMARK(BM_Go) WORLD_SIZES;
BENCHMARK(BM_ActRuntimeOnly) WORLD_SIZES;
BENCHMARK(BM_ActPadded)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    return 0;
}
