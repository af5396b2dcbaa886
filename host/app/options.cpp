/*
 * Turns argv into either a filled Options or an exit code. describe binds the command line's
 * options to the fields of one Options, CLI11 writes into them while it parses, and parse_options
 * translates the library's exceptions into output and an exit code. Paths that are used later from
 * another folder are made absolute last, once parsing has succeeded.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>

namespace narvel {

namespace {

// The conversion alone reads "-1" and numbers too large as the largest seed,
// and a leading 0 as octal: only decimal digits that fit are a seed, and
// their leading zeros go before the conversion sees them.
std::string decimal_seed(std::string& text)
{
    const std::string largest = std::to_string(std::numeric_limits<unsigned long long>::max());
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return "not a whole number from 0 to " + largest + ": " + text;
    // Keeps at least one digit: "007" becomes "7", while "000" finds no other digit, so the cut
    // falls at its last character and leaves "0".
    std::string value = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
    // Digit strings of equal length sort as their numbers do, so the range is checked without a
    // conversion that could overflow.
    if (value.size() > largest.size() || (value.size() == largest.size() && value > largest))
        return "not a whole number from 0 to " + largest + ": " + text;
    // CLI11 reads an empty answer as success and converts the text as it was changed here.
    text = value;
    return {};
}

// CLI11 keeps references to the fields of `o`, so it must outlive the parse. A field whose option
// is not given keeps the value that Options gave it.
void describe(CLI::App& app, Options& o)
{
    app.add_option("GAME_DIR", o.game_dir,
                   "folder of the game (holds main3.lua or main.lua); without it, a player at a terminal picks one of "
                   "the games folder");
    app.add_flag("--json", o.json, "speak the JSON-lines protocol on stdin/stdout");
    app.add_option("--lang", o.lang, "language code for the game (default: from the locale)");
    app.add_option("--savedir", o.savedir, "folder for saved games (default: per game, under the user's data folder)");
    app.add_option("--seed", o.seed, "fix the random numbers for a repeatable run")
        ->type_name("N")
        ->transform(CLI::Validator(decimal_seed, ""));
    app.add_flag("--debug", o.debug,
                 "debug mode: DEBUG is true, errors carry tracebacks, the terminal player shows what the game prints");
    app.add_flag("--standalone", o.standalone, "run without the sandbox (STANDALONE is true)");
    app.add_flag("--noautosave", o.noautosave, "never save automatically on quit");
    app.add_flag("--no-pictures", o.no_pictures, "show a scene's picture as its file name, not drawn in the terminal");
    app.add_flag("--gui", o.gui, "play in a window, with pictures, links to click, music and sound");
    app.add_flag("--fullscreen", o.fullscreen, "with --gui: the window fills the screen");
    app.add_option("--screenshot", o.screenshot,
                   "with --gui: write the window's first screen (after --commands) to FILE as a PNG and exit")
        ->type_name("FILE");
    app.add_option("--commands", o.commands, "with --gui: play the commands of FILE (one a line) first")
        ->type_name("FILE");
    // The environment variable counts only when the option is absent from the command line.
    app.add_option("--vorn", o.vorn_dir, "folder of the Lua runtime (default: found beside narvel)")
        ->envname("NARVEL_VORN");
    // Takes exactly two values, so o.encode holds IN first and OUT second.
    app.add_option("--encode", o.encode, "write the file IN in narvel's encoded form to OUT, then exit")
        ->expected(2)
        ->type_name("IN OUT");
    app.add_option("--step-limit", o.step_limit,
                   "stop game code that runs longer than this in one command (default 10; 0: never)")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.0, 1.0e6));
    app.add_flag("--keep-compiler", o.keep_compiler,
                 "LuaJIT: keep the compiler on under the step limit, watching compiled code through "
                 "LuaJIT's profiler (experimental)")
        ->envname("NARVEL_KEEP_COMPILER");
    app.add_option("--undo-steps", o.undo_steps,
                   "steps a player can take back (/undo; default 100; 0: none, and no state is kept after a step)")
        ->type_name("N")
        ->check(CLI::Range(0ULL, 1000000ULL));
    // The upper bound, 2^30 MiB, is 2^50 bytes and so still fits a 64-bit byte count.
    app.add_option("--memory-limit", o.memory_limit, "memory that game code may hold (default 1024; 0: no limit)")
        ->type_name("MIB")
        ->check(CLI::Range(0ULL, 1ULL << 30));
    app.set_version_flag("--version", std::string("narvel ") + NARVEL_VERSION + " (" + NARVEL_LUA_NAME + ")");
}

} // namespace

ParseOutcome parse_options(int argc, char** argv)
{
    CLI::App app{"narvel: plays text adventures written in Lua"};
    app.name("narvel");
    Options options;
    describe(app, options);
    // CallForHelp and CallForVersion derive from ParseError: they must be caught before it, or
    // --help would print an error and exit with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "narvel: " << e.what() << "\n"
                  << "Run 'narvel --help' for the options.\n";
        return {std::nullopt, 2};
    }
    // The window player runs in the game's folder: the files it is given
    // are meant from where narvel was started.
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    // Started in /home/ann, "shot.png" becomes "/home/ann/shot.png". Empty and absolute paths stay
    // as they are, and so does everything when the current folder cannot be found.
    for (std::string* file : {&options.screenshot, &options.commands})
        if (!file->empty() && (*file)[0] != '/' && !ec)
            *file = (here / *file).string();
    return {options, 0};
}

} // namespace narvel
