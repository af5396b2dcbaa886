// Line editing and history through libedit's callback interface, so that
// the program can wait for a line and for the game's timer at once, and can
// print above the line being typed without breaking it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace narvel::terminal {

struct ReadEvent {
    // hangup: the terminal was closed (SIGHUP) or narvel was told to end
    // (SIGTERM); quit: Ctrl-C twice in a short time. Every wait after either
    // answers it again at once. too_long: a line past max_line_bytes was
    // typed (or pasted) and dropped.
    enum class Kind { line, end_of_input, timeout, interrupt, hangup, quit, too_long };
    Kind kind = Kind::timeout;
    std::string line;
};

// The longest line the player may type; a longer one is refused whole.
constexpr size_t max_line_bytes = 64 * 1024;

class LineReader {
public:
    explicit LineReader(std::string prompt);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Waits at most `timeout_ms` (forever when negative) for a whole line.
    // A fresh line starts out holding `initial` (where the line is edited
    // here; otherwise the terminal starts it empty).
    ReadEvent wait(int timeout_ms, bool remember = true, const std::string& initial = "");

    // Prints text (ending with a newline) above the prompt; the line being
    // typed is drawn again below it as it was.
    void print_above(const std::string& text);

    // Prints while no prompt is shown (between reading a line and the next wait).
    void print(const std::string& text);

    // Asks a question and waits for the answer with no timer running; no
    // answer at the end of input or after a hangup.
    std::optional<std::string> ask(const std::string& question);

    // The terminal was closed, narvel told to end, or Ctrl-C pressed twice.
    static bool hung_up();
    static bool quit_asked();

    // Whether lines are edited at a terminal (and so, what is printed
    // reaches a window of a fixed height).
    bool editing() const { return editing_; }

    // Lines typed are kept in `file` (read now, written after each line).
    void keep_history(const std::string& file);

    // Tab completes the line typed so far with what `candidates` answers for
    // it: whole lines, of which those that begin with it (in any case) count.
    using Completions = std::function<std::vector<std::string>(const std::string& line)>;
    void complete_with(Completions candidates);

private:
    void install(const std::string& initial = "");
    void remove();
    static void on_line(char* line);
    ReadEvent wait_plain(int timeout_ms);
    void read_key();
    // Feeds libedit what stdin holds; plain text (a paste) goes in as a
    // whole. False when the line grew past max_line_bytes.
    bool take_input();
    ReadEvent drop_long_line();
    std::string rows_up_to_prompt() const;

    std::string prompt_;
    bool installed_ = false;
    bool interactive_ = false;
    // libedit edits the line only when both ends are a terminal, and one
    // that takes escape sequences (it moves the cursor with them).
    bool editing_ = false;
    bool prompted_ = false;
    std::string typed_;
    bool typed_end_ = false;
    int last_columns_ = 0;
    size_t longest_ = 0; // the longest line typed so far, in bytes
    bool spare_ = false; // rl_line_buffer is ours (see read_key)
    std::string history_file_;
    int keys_read_ = 0; // by libedit, since the prompt was shown
    size_t pasted_ = 0; // bytes put into the line since libedit read a key
};

// Whether the answer to a yes/no question says yes; an empty answer gives
// `by_default`, no answer at all (end of input) no.
bool is_yes(const std::optional<std::string>& answer, bool by_default);

// The terminal's width in columns (80 when it cannot be told).
int terminal_columns();

} // namespace narvel::terminal
