// Helpers of the host tests: temporary folders, a fake runtime for driving
// the host without the real one, and running the real narvel binary.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace narvel::test {

using json = nlohmann::ordered_json;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes `content` to path()/relative, making folders as needed.
    std::string write(const std::string& relative, const std::string& content) const;
    std::string mkdir(const std::string& relative) const;

private:
    std::string path_;
};

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
    // stdout split into JSON lines (invalid lines make the test fail).
    std::vector<json> lines() const;
};

// Runs narvel with `args`, `input` on stdin, in the folder `cwd`.
// `env` holds "NAME=VALUE" settings for the child ("NAME=" removes NAME).
RunResult run_narvel(const std::vector<std::string>& args, const std::string& input = "", const std::string& cwd = "",
                     const std::vector<std::string>& env = {});
// The same with another program (a copy of narvel elsewhere).
RunResult run_program(const std::string& program, const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& cwd = "", const std::vector<std::string>& env = {});

// A tiny stand-in for vorn/vorn3 written into root/vorn: enough of `vorn`,
// `iface` and `narvel` to exercise the drivers. Its `iface:cmd` answers
// "You said: WORD" with flag true, raises for "boom", prints to stdout for
// "print" (and to io.stdout for "stdout"), answers narvel_random(1000) for
// "random", links for "links"; the queries answer fixed values. Its
// vorn:done adds a line to SAVES/done.log and prints; after "faildone" it
// raises "done broke". Returns the --vorn folder.
std::string write_fake_runtime(const TempDir& root);

// The source tree's runtime folder, and whether it can boot a small game.
std::string real_vorn_dir();

} // namespace narvel::test
