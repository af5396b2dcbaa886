// The terminal player: runs one game for a person at a terminal.
#pragma once

#include "core/options.hpp"
#include "engine/game.hpp"
#include "terminal/line_reader.hpp"
#include "terminal/links.hpp"
#include "terminal/screen.hpp"

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace narvel::terminal {

class Player {
public:
    Player(Game& game, const Options& options);
    int run();

private:
    using Clock = std::chrono::steady_clock;

    Session& session() { return game_.session(); }
    void send_runtime_output_to_log();
    void show_pictures();
    void show_scene(const Answer& first);
    // True when the player resumed the autosave (and its screen is shown);
    // end of input at the question leaves at once.
    bool offer_resume();
    void handle_line(const std::string& line);
    void handle_host_command(const std::string& name, const std::string& argument);
    // `typed`: the player wrote the command (it did not come from a link).
    void run_game_command(const std::string& command, bool typed = false);
    void look();
    void offer_end(const Answer& answer);
    std::vector<std::string> completions(const std::string& line);
    void check_save_folder();
    // While the debugger's console is open, a typed line goes to it as keys.
    void type_into_console(const std::string& line);
    void tick();
    int timeout_ms();

    // Shows an answer and carries out the requests it holds.
    void show(const Answer& answer, bool fresh_scene = false, bool above_prompt = false);
    void honour_requests(const Answer& answer);
    void out(const std::string& text, bool above_prompt = false);
    // Prints a window at a time, with a "more" prompt between, at a terminal.
    void print_paged(const std::string& text);

    void save(const std::string& slot, bool quiet = false);
    void load(const std::string& slot);
    void list_saves();
    void restart();
    void undo(const std::string& steps);
    void reload();
    void quit(bool autosave = true);
    // Whether leaving now saves into the autosave slot.
    bool autosave_allowed();
    void autosave_on_quit();
    void send_key(const std::string& name);
    // The text of the game's field being edited, when one is: the line the
    // player types then goes to the field, key by key.
    std::optional<std::string> field_text();
    void type_into_field(const std::string& live, const std::string& line);
    void transcript(const std::string& file);
    void help();
    void open_menu(const std::string& name);

    bool query_true(const std::string& name);
    std::string save_dir();

    const Options& options_;
    Game& game_;
    LinkBook links_;
    Screen screen_;
    LineReader reader_;
    std::ofstream transcript_;
    bool quitting_ = false;
    bool field_told_ = false;
    long long timer_interval_ = 0;
    Clock::time_point next_tick_;
    // A timer handler that fails fails again every tick: each of its errors
    // is shown once.
    std::set<std::string> tick_errors_shown_;
    // The game began without an error (a game that failed to load is never
    // autosaved).
    bool started_ = false;
    bool saves_writable_ = true;
    bool hinted_ = false;      // the hint to /help after a line the game did not take
    bool end_offered_ = false; // the choices at the end of the game were shown
    // The last whole screen, for /look: it shows it again without a turn.
    Answer last_scene_;
    int rows_printed_ = 0;      // since the last line was read, for paging
    bool skip_output_ = false;  // the player stopped the paging
    bool console_open_ = false; // the debugger's console is on the screen
};

} // namespace narvel::terminal
