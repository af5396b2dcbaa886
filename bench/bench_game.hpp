// What the in-process benchmarks share: a scratch folder, the generated worlds
// (bench/gen_world.py) and a running game on the host library.
#pragma once

#include "engine/engine.hpp"
#include "engine/host_context.hpp"
#include "engine/session.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

inline const fs::path& scratch()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("narvel-bench-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Generated once per size and generation for the whole run; `padding` plain
// tables of an object's shape are held by the game but not registered.
inline std::string world(int objects, int padding = 0, narvel::Generation generation = narvel::Generation::vorn3)
{
    static std::map<std::tuple<int, int, narvel::Generation>, std::string> made;
    auto it = made.find({objects, padding, generation});
    if (it != made.end())
        return it->second;
    bool vorn2 = generation == narvel::Generation::vorn2;
    fs::path dir =
        scratch() / ((vorn2 ? "vorn2-world" : "world") + std::to_string(objects) + "-" + std::to_string(padding));
    std::string command = std::string(BENCH_PYTHON) + " " + BENCH_GEN_WORLD + (vorn2 ? " --vorn2 " : " ") +
                          std::to_string(objects) + " " + dir.string() + " " + std::to_string(padding);
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("gen_world.py failed: " + command);
    return made[{objects, padding, generation}] = dir.string();
}

// One game: host, Lua state and session; `start` answers its first "look".
// `prepare` sees the engine before the runtime loads.
struct Game {
    narvel::HostContext host;
    std::unique_ptr<narvel::Engine> engine;
    std::unique_ptr<narvel::Session> session;

    explicit Game(const std::string& dir, const std::function<void(narvel::Engine&)>& prepare = {},
                  narvel::Generation generation = narvel::Generation::vorn3)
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
        if (prepare)
            prepare(*engine);
        session = std::make_unique<narvel::Session>(*engine, generation,
                                                    generation == narvel::Generation::vorn2 ? "main.lua" : "main3.lua");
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

// The body of main: the benchmarks asked for, then the scratch folder removed.
inline int run(int argc, char** argv)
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

} // namespace bench
