// What the native scans of the screen formatter (host/api/text_primitives.cpp)
// save: each benchmark runs once with them (/1) and once with the
// narvel_text_* functions removed before the runtime loads (/0), so that the
// runtime falls back to its Lua scans. Worlds of 100, 1,000 and 10,000 objects
// (bench/gen_world.py) for "act" and "go", and a scene of about 50 KB with a
// link, a substitution, escapes and line breaks in every 80 bytes for "look".
#include "engine/engine.hpp"
#include "engine/host_context.hpp"
#include "engine/session.hpp"
#include "lua/lua.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        fs::path d = fs::temp_directory_path() / ("narvel-fmt-bench-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::string world(int objects)
{
    static std::map<int, std::string> made;
    auto it = made.find(objects);
    if (it != made.end())
        return it->second;
    fs::path dir = scratch() / ("world" + std::to_string(objects));
    std::string command = std::string(BENCH_PYTHON) + " " + BENCH_GEN_WORLD + " " + std::to_string(objects) + " "
                          + dir.string();
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("gen_world.py failed: " + command);
    return made[objects] = dir.string();
}

const char* long_scene_game = R"LUA(
local piece = 'By the {lamp|old lamp} a {$upper|word} waits, \\{braced\\} and \\| barred;  ^ '
local parts = {}
for i = 1, 640 do parts[i] = piece end
room { nam = 'main', disp = 'Hall', dsc = table.concat(parts), obj = { 'lamp', '$upper' } }
obj { nam = 'lamp', dsc = 'A {lamp} stands here.' }
obj { nam = '$upper', act = function(s, w) return w:upper() end }
)LUA";

std::string long_scene()
{
    static const std::string dir = [] {
        fs::path d = scratch() / "long-scene";
        fs::create_directories(d);
        std::ofstream(d / "main3.lua") << long_scene_game;
        return d.string();
    }();
    return dir;
}

struct Game {
    narvel::HostContext host;
    std::unique_ptr<narvel::Engine> engine;
    std::unique_ptr<narvel::Session> session;

    Game(const std::string& dir, bool native)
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
        if (!native)
            drop_native_scans();
        session = std::make_unique<narvel::Session>(*engine, narvel::Generation::vorn3, "main3.lua");
        checked(session->start());
    }

    void drop_native_scans()
    {
        for (const char* name : {"narvel_text_layout", "narvel_text_find_unescaped", "narvel_text_top_level",
                                 "narvel_text_for_each_xref", "narvel_text_for_each_xref_outer",
                                 "narvel_text_hide_refs"}) {
            lua_pushnil(engine->state());
            lua_setglobal(engine->state(), name);
        }
    }

    narvel::Answer command(const std::string& text) { return checked(session->command(text)); }

    static narvel::Answer checked(narvel::Answer a)
    {
        if (!a.errors.empty())
            throw std::runtime_error(a.error_text());
        return a;
    }
};

// state.range(0): objects; state.range(1): 1 with the native scans.
void BM_FmtAct(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0))), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("act o5"));
}

void BM_FmtGo(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0))), state.range(1) != 0);
    bool there = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.command(there ? "go main" : "go hall"));
        there = !there;
    }
}

void BM_FmtLongScene(benchmark::State& state)
{
    Game game(long_scene(), state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.command("look"));
}

#define SIZES_BOTH_WAYS ->ArgsProduct({{100, 1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_FmtAct) SIZES_BOTH_WAYS;
BENCHMARK(BM_FmtGo) SIZES_BOTH_WAYS;
BENCHMARK(BM_FmtLongScene)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
