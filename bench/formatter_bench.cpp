// What the native scans of the screen formatter (host/api/text_primitives.cpp)
// save: each benchmark runs once with them (/1) and once with the
// narvel_text_* functions removed before the runtime loads (/0), so that the
// runtime falls back to its Lua scans. Worlds of 100, 1,000 and 10,000 objects
// (bench/gen_world.py) for "act" and "go", and a scene of about 50 KB with a
// link, a substitution, escapes and line breaks in every 80 bytes for "look".
#include "bench_game.hpp"
#include "lua/lua.hpp"

#include <fstream>

namespace {

namespace fs = std::filesystem;
using bench::scratch;
using bench::world;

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

// The narvel_text_* functions removed, so that the runtime loads its Lua scans.
void drop_native_scans(narvel::Engine& engine)
{
    for (const char* name : {"narvel_text_layout", "narvel_text_find_unescaped", "narvel_text_top_level",
                             "narvel_text_for_each_xref", "narvel_text_for_each_xref_outer", "narvel_text_hide_refs"}) {
        lua_pushnil(engine.state());
        lua_setglobal(engine.state(), name);
    }
}

// A started game, with the native scans or without.
struct Game : bench::Game {
    Game(const std::string& dir, bool native)
        : bench::Game(dir, native ? nullptr : drop_native_scans)
    {
        start();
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

int main(int argc, char** argv) { return bench::run(argc, argv); }
