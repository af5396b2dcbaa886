// What keeping the steps to take back costs: the time one step takes with the
// history kept (its state saved as a text in memory after the step) beside the
// same step without it, the memory the history holds per step, and the time
// of one step back. In worlds of 100, 1,000 and 10,000 objects (bench/gen_world.py),
// and in the 10,000-object world of the save benchmark after 1,000 of its
// objects changed, so that every kept state holds them.
#include "bench_game.hpp"

#include "engine/history.hpp"

namespace {

using bench::Game;
using bench::world;

// The world of the save benchmark, with `changed` of its objects changed.
std::string save_world(int objects)
{
    static std::map<int, std::string> made;
    auto it = made.find(objects);
    if (it != made.end())
        return it->second;
    bench::fs::path dir = bench::scratch() / ("save-world" + std::to_string(objects));
    std::string command =
        std::string(BENCH_PYTHON) + " " + BENCH_GEN_WORLD + " --save " + std::to_string(objects) + " " + dir.string();
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("gen_world.py failed: " + command);
    return made[objects] = dir.string();
}

void report_memory(benchmark::State& state, const narvel::History& history)
{
    double steps = static_cast<double>(std::max<size_t>(1, history.steps() + 1));
    state.counters["bytes_per_step"] = static_cast<double>(history.bytes()) / steps;
    state.counters["steps_kept"] = static_cast<double>(history.steps());
}

// One "go" between the two first rooms, the history kept.
void BM_GoKept(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0))));
    narvel::History history;
    game.session->keep_history(&history);
    game.start();
    bool there = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.command(there ? "go main" : "go hall"));
        there = !there;
    }
    report_memory(state, history);
}

// The same "go" without a history, to compare.
void BM_GoUnkept(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0))));
    game.start();
    bool there = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.command(there ? "go main" : "go hall"));
        there = !there;
    }
}

// One step back after a "go": the step itself is not timed.
void BM_Undo(benchmark::State& state)
{
    Game game(world(static_cast<int>(state.range(0))));
    narvel::History history;
    game.session->keep_history(&history);
    game.start();
    bool there = false;
    for (auto _ : state) {
        state.PauseTiming();
        game.command(there ? "go main" : "go hall");
        state.ResumeTiming();
        narvel::Answer a = history.undo(*game.session, 1);
        if (!a.errors.empty())
            throw std::runtime_error(a.error_text());
    }
    report_memory(state, history);
}

// The save benchmark's world after 1,000 objects changed: every kept state
// holds them. "go r1" walks, "go main" is refused there (the change of a
// refused command joins the step before): either way the state is saved.
void changed_world_step(benchmark::State& state, bool kept)
{
    Game game(save_world(static_cast<int>(state.range(0))));
    narvel::History history;
    if (kept)
        game.session->keep_history(&history);
    game.start();
    game.command("act @bench change 1000");
    bool there = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.command(there ? "go main" : "go r1"));
        there = !there;
    }
    if (kept)
        report_memory(state, history);
}

void BM_ChangedGoKept(benchmark::State& state) { changed_world_step(state, true); }
void BM_ChangedGoUnkept(benchmark::State& state) { changed_world_step(state, false); }

void BM_ChangedUndo(benchmark::State& state)
{
    Game game(save_world(static_cast<int>(state.range(0))));
    narvel::History history;
    game.session->keep_history(&history);
    game.start();
    game.command("act @bench change 1000");
    for (auto _ : state) {
        state.PauseTiming();
        game.command("go r1");
        state.ResumeTiming();
        narvel::Answer a = history.undo(*game.session, 1);
        if (!a.errors.empty())
            throw std::runtime_error(a.error_text());
    }
    report_memory(state, history);
}

} // namespace

#define WORLD_SIZES ->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_GoKept) WORLD_SIZES;
BENCHMARK(BM_GoUnkept) WORLD_SIZES;
BENCHMARK(BM_Undo) WORLD_SIZES;
BENCHMARK(BM_ChangedGoKept)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangedGoUnkept)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangedUndo)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return bench::run(argc, argv); }
