// "narvel lint GAME_DIR": starts the game as for playing (in a save folder of
// its own) and runs the checks of vorn/tools/lint.lua in its state: every
// file compiles, no global is used undeclared (vorn3), texts refer to objects
// that exist, ways lead to rooms that exist, every object has a holder, and
// no handler has a name that nothing calls. Each finding is printed as
// "FILE:LINE: error: ..." or "FILE:LINE: warning: ..."; the exit code is 1
// when there was an error, 0 when only warnings (or nothing) were found.
#include "app/app.hpp"
#include "app/locations.hpp"
#include "app/subcommands.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace narvel {

namespace {

constexpr int exit_usage = 2;
namespace fs = std::filesystem;

struct Finding {
    std::string file;
    long long line = 0;
    std::string severity;
    std::string message;
};

std::optional<std::string> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Lua files below `dir`, by their path from it, in order; hidden folders
// are left out.
std::vector<std::string> lua_files(const fs::path& dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_directory(ec) && p.filename().string().rfind('.', 0) == 0) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && p.extension() == ".lua")
            out.push_back(fs::relative(p, dir, ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// "FILE:LINE: message" as a finding; other messages belong to the main file.
Finding finding_of(const std::string& error, const std::string& main_file)
{
    Finding f{main_file, 0, "error", error};
    size_t first = error.find(':');
    size_t second = first == std::string::npos ? first : error.find(':', first + 1);
    if (second != std::string::npos && second > first + 1 &&
        error.find_first_not_of("0123456789", first + 1) == second) {
        f.file = error.substr(0, first);
        f.line = std::atoll(error.substr(first + 1, second - first - 1).c_str());
        f.message = error.substr(error.find_first_not_of(' ', second + 1));
    }
    return f;
}

std::vector<Finding> findings_of(const json& list)
{
    std::vector<Finding> out;
    if (!list.is_array())
        return out;
    for (const auto& item : list) {
        if (!item.is_object())
            continue;
        Finding f;
        f.file = item.value("file", std::string());
        f.line = item.value("line", json(0)).is_number() ? item["line"].get<long long>() : 0;
        f.severity = item.value("severity", std::string("error"));
        f.message = item.value("message", std::string());
        out.push_back(std::move(f));
    }
    return out;
}

int lint(Game& game)
{
    Session& session = game.session();
    // What the game prints while it starts is no finding.
    game.player().settings.runtime_output.kind = RuntimeOutput::Kind::file;
    game.player().settings.runtime_output.file = "/dev/null";
    const Folders& folders = game.player().folders;
    const char* main_file = session.generation() == Generation::vorn3 ? "main3.lua" : "main.lua";
    std::string generation = session.generation() == Generation::vorn3 ? "vorn3" : "vorn2";
    std::string checks_path = folders.vorn + "/tools/lint.lua";
    auto checks = read_file(checks_path);
    if (!checks) {
        std::cerr << "narvel lint: cannot read its checks, " << checks_path << "\n";
        return exit_usage;
    }

    json file_list = json::array();
    for (const auto& path : lua_files(folders.game))
        file_list.push_back(json{{"path", path}, {"text", read_file(fs::path(folders.game) / path).value_or("")}});
    std::string runtime_words;
    for (const auto& path : lua_files(fs::path(folders.vorn) / generation))
        runtime_words += read_file(fs::path(folders.vorn) / generation / path).value_or("") + "\n";

    Answer first = session.start();
    json args = {{"generation", generation},
                 {"files", file_list},
                 {"runtime_words", runtime_words},
                 {"started", first.errors.empty()}};
    CallResult r = session.engine().run_source(*checks, "@" + checks_path, {args});
    if (r.error) {
        std::cerr << "narvel lint: the checks failed: " << *r.error << "\n";
        return exit_usage;
    }
    std::vector<Finding> found = findings_of(r.value(0));
    // The start's errors, unless a check told of that line already.
    for (const auto& error : first.errors) {
        Finding f = finding_of(error, main_file);
        bool told = std::any_of(found.begin(), found.end(),
                                [&](const Finding& g) { return g.file == f.file && g.line == f.line; });
        if (!told) {
            f.message = "the game's start fails: " + f.message;
            found.push_back(f);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    int errors = 0, warnings = 0;
    for (const auto& f : found) {
        (f.severity == "warning" ? warnings : errors) += 1;
        std::cout << f.file << (f.line > 0 ? ":" + std::to_string(f.line) : "") << ": "
                  << (f.severity == "warning" ? "warning" : "error") << ": " << f.message << "\n";
    }
    std::cout << errors << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning" : " warnings") << "\n";
    return errors > 0 ? 1 : 0;
}

int run_lint(int argc, char** argv)
{
    CLI::App app{"narvel lint: checks a game's files and world for mistakes"};
    app.name("narvel lint");
    Options o;
    app.add_option("GAME_DIR", o.game_dir, "folder of the game")->required();
    app.add_option("--lang", o.lang, "language code for the game (default en)");
    app.add_option("--vorn", o.vorn_dir, "folder of the Lua runtime (default: found beside narvel)")
        ->envname("NARVEL_VORN");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "narvel lint: " << e.what() << "\nRun 'narvel lint --help' for the options.\n";
        return exit_usage;
    }
    if (o.lang.empty())
        o.lang = "en";
    o.seed = 1;
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "narvel-lint-XXXXXX").string();
    if (ec || !mkdtemp(folder.data())) {
        std::cerr << "narvel lint: cannot make a save folder for the game\n";
        return exit_usage;
    }
    o.savedir = folder;
    int code = with_game(o, [](Game& game) { return lint(game); });
    fs::remove_all(folder, ec);
    return code;
}

const SubcommandRegistration registration("lint", run_lint);

} // namespace

} // namespace narvel
