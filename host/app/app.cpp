#include "app/app.hpp"

#include "app/locations.hpp"
#include "app/options.hpp"
#include "app/subcommands.hpp"
#include "core/encoding.hpp"
#include "core/paths.hpp"
#include "engine/game.hpp"
#include "frontend/catalogue.hpp"
#include "frontend/frontend.hpp"

#include <dlfcn.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace narvel {

namespace {

constexpr int exit_usage = 2;
constexpr const char* usage = "Usage: narvel [options] GAME_DIR (see 'narvel --help')\n";

struct GameChoice {
    Generation generation;
    std::string main_file;
};

// Needs two entries in o.encode, the source and then the target. It catches its own exceptions
// because run_program calls it outside the try block.
int encode_file(const Options& o)
{
    try {
        encoding::write_file(o.encode[1], encoding::encode(encoding::read_file(o.encode[0])));
    } catch (const std::exception& e) {
        std::cerr << "narvel: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// The first generation whose main file the folder has ("main3.lua" wins over "main.lua").
std::optional<GameChoice> choose_game(const std::string& game_dir)
{
    for (const GenerationFiles& files : generations)
        if (paths::is_file(game_dir + "/" + files.main_file))
            return GameChoice{files.generation, files.main_file};
    return std::nullopt;
}

std::optional<std::string> check_runtime(const std::string& vorn_dir, Generation g)
{
    std::string name = files_of(g).folder;
    std::string core = vorn_dir + "/" + name + "/vorn.lua";
    if (paths::is_file(core))
        return std::nullopt;
    if (g == Generation::vorn2)
        return "this game has only main.lua and needs the vorn2 runtime, which is not available yet (no " + core + ")";
    return "the vorn3 runtime is missing (no " + core + "); give its folder with --vorn DIR";
}

std::optional<std::string> make_save_dir(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A folder that already exists is no error for create_directories, so later runs with the same
    // save folder pass here too.
    if (ec || !paths::is_dir(dir))
        return "cannot create the save folder " + dir + ": " + ec.message();
    return std::nullopt;
}

// Fills the host's folders and settings; answers a message on failure.
std::optional<std::string> prepare_host(PlayerContext& host, const Options& o, const std::string& game_dir)
{
    Folders& f = host.folders;
    f.game = game_dir;
    f.vorn = locations::vorn_dir(o.vorn_dir);
    f.games = locations::games_dir(f.vorn);
    f.exe = paths::executable_dir();
    f.themes = paths::strip_trailing_slash(f.vorn + "/../themes");
    if (auto real = paths::real_path(f.themes))
        f.themes = *real;
    std::string save = o.savedir.empty() ? locations::default_save_dir(game_dir) : o.savedir;
    // The players go on without saving when the folder cannot be made (and
    // say so); a front-end of the protocol is told at once.
    if (auto error = make_save_dir(save); error && o.json)
        return error;
    f.save = paths::strip_trailing_slash(paths::real_path(save).value_or(save));

    host.settings.lang = locations::language(o.lang);
    host.settings.debug = o.debug;
    host.settings.standalone = o.standalone;
    host.settings.limits.step_seconds = o.step_limit;
    host.settings.limits.keep_compiler = o.keep_compiler;
    host.settings.limits.memory_bytes = static_cast<std::size_t>(o.memory_limit) << 20;
    host.settings.undo_steps = static_cast<std::size_t>(o.undo_steps);
    if (o.seed)
        host.random.fix(*o.seed);
    return std::nullopt;
}

std::string frontend_name(const Options& o)
{
    if (o.json)
        return "json";
    if (o.gui)
        return "gui";
    if (isatty(STDIN_FILENO))
        return "terminal";
    return "batch";
}

// The players a person plays in, the terminal's and the window's, are
// modules beside the program (in the build folder) or in its library folder
// once installed, each loaded only to play in it, so that no other start
// loads their libraries (libedit and libchafa, SDL2). Loading one registers
// its front-end. Answers false, with the reason when there is one, when it
// cannot be loaded; an empty reason when there is no such module at all.
bool load_player(const std::string& module, std::string& why)
{
    const std::string exe = paths::executable_dir();
    for (const std::string& file : {exe + "/" + module, exe + "/../" NARVEL_INSTALL_LIBDIR "/narvel/" + module}) {
        if (!paths::is_file(file))
            continue;
        if (dlopen(file.c_str(), RTLD_NOW))
            return true;
        const char* error = dlerror();
        why = error ? error : file;
        return false;
    }
    return false;
}

// The front-end by its name, its module loaded when it has one.
FrontendRun player_frontend(const std::string& name, std::string& why)
{
    FrontendRun run = find_frontend(name);
    if (!run && (name == "gui" || name == "terminal") && load_player("narvel-" + name + ".so", why))
        run = find_frontend(name);
    return run;
}

} // namespace

int with_game(const Options& o, const std::function<int(Game&)>& run)
{
    if (!paths::is_dir(o.game_dir)) {
        std::cerr << "narvel: no such game folder: " << o.game_dir << "\n";
        return exit_usage;
    }
    std::string game_dir = paths::strip_trailing_slash(paths::real_path(o.game_dir).value_or(o.game_dir));
    auto choice = choose_game(game_dir);
    if (!choice) {
        std::cerr << "narvel: " << o.game_dir << " is not a game folder (it has neither main3.lua nor main.lua)\n";
        return exit_usage;
    }
    PlayerContext host;
    if (auto error = prepare_host(host, o, game_dir)) {
        std::cerr << "narvel: " << *error << "\n";
        return exit_usage;
    }
    if (auto error = check_runtime(host.folders.vorn, choice->generation)) {
        std::cerr << "narvel: " << *error << "\n";
        return exit_usage;
    }
    if (chdir(game_dir.c_str()) != 0) {
        std::cerr << "narvel: cannot enter the game folder " << game_dir << "\n";
        return exit_usage;
    }
    Game game(host, choice->generation, choice->main_file);
    return run(game);
}

namespace {

int play(const Options& o)
{
    std::string name = frontend_name(o);
    std::string why;
    FrontendRun run = player_frontend(name, why);
    if (!run) {
        const char* player = name == "gui" ? "window" : "terminal";
        if (!why.empty())
            std::cerr << "narvel: the " << player << " player cannot be loaded: " << why << "\n";
        else if (name == "gui")
            std::cerr << "narvel: this narvel was built without the window player (SDL2 was missing)\n";
        else
            std::cerr << "narvel: the terminal player is missing (no narvel-terminal.so beside narvel)\n";
        return exit_usage;
    }
    return with_game(o, [&](Game& game) {
        FrontendContext ctx{game, o};
        return run(ctx);
    });
}

// Without a game folder, a player at a terminal picks a game of the games
// folder; a program that drives narvel (JSON, or input from a pipe) must name
// its game.
int play_from_catalogue(Options o)
{
    if (o.json || !isatty(STDIN_FILENO)) {
        std::cerr << "narvel: no game folder given\n" << usage;
        return exit_usage;
    }
    std::string games_dir = locations::games_dir(locations::vorn_dir(o.vorn_dir));
    auto games = catalogue::list(games_dir, locations::language(o.lang));
    if (games.empty()) {
        std::cerr << "narvel: no game folder given, and no games in " << games_dir << "\n" << usage;
        return exit_usage;
    }
    auto chosen = catalogue::choose(games, std::cin, std::cout);
    if (!chosen)
        return 0;
    o.game_dir = chosen->path;
    return play(o);
}

} // namespace

int run_program(int argc, char** argv)
{
    // "narvel test ..." and "narvel lint ...": the authors' tools.
    if (argc > 1)
        if (SubcommandRun tool = find_subcommand(argv[1]))
            return tool(argc - 1, argv + 1);
    ParseOutcome parsed = parse_options(argc, argv);
    if (!parsed.options)
        return parsed.exit_code;
    const Options& o = *parsed.options;
    if (!o.encode.empty())
        return encode_file(o);
    try {
        if (o.game_dir.empty())
            return play_from_catalogue(o);
        return play(o);
    } catch (const std::exception& e) {
        std::cerr << "narvel: " << e.what() << "\n";
        return 1;
    }
}

} // namespace narvel
