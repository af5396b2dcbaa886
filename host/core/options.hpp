// The values of narvel's command line, as the program and its front-ends
// read them (app/options.hpp parses them).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace narvel {

struct Options {
    std::string game_dir;
    bool json = false;
    std::string lang;    // empty: from the locale
    std::string savedir; // empty: the per-game default
    std::optional<unsigned long long> seed;
    bool debug = false;
    bool standalone = false;
    bool noautosave = false;
    bool no_pictures = false;               // the terminal shows a picture's name only
    bool gui = false;                       // play in a window
    bool fullscreen = false;                // the window fills the screen
    std::string screenshot;                 // the window's first screen into this PNG, then exit
    std::string commands;                   // a file of commands the window plays first
    std::string vorn_dir;                   // empty: found beside the program
    std::vector<std::string> encode;        // IN OUT
    double step_limit = 10;                 // seconds of one command; 0: none
    bool keep_compiler = false;             // LuaJIT: compiled code under the step limit
    unsigned long long memory_limit = 1024; // MiB for game code; 0: none
    unsigned long long undo_steps = 100;    // steps kept to take back; 0: none
};

} // namespace narvel
