#include "terminal/line_reader.hpp"

#include "engine/watchdog.hpp"
#include "terminal/paint.hpp"
#include "terminal/text_width.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <editline/readline.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace narvel::terminal {

namespace {

// The callback interface hands the line to a plain function.
struct Pending {
    bool done = false;
    bool end = false;
    std::string line;
};
Pending pending;

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t quit_requested = 0;
int wake_pipe[2] = {-1, -1};
constexpr unsigned hangup_grace_seconds = 15;

// Ctrl-C within this time of the one before asks to leave.
constexpr long long repeat_window_ms = 2000;
volatile long long last_interrupt_ms = -repeat_window_ms;

long long monotonic_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts); // async-signal-safe
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void wake_up()
{
    if (wake_pipe[1] >= 0) {
        int saved = errno;
        [[maybe_unused]] ssize_t n = ::write(wake_pipe[1], "h", 1);
        errno = saved;
    }
}

// Ctrl-C at the prompt clears the line; during a step it stops the game's
// code, as the step limit does, and play goes on. A second one soon after
// (or before the first was seen) asks to leave: the player quits as after
// Ctrl-D, autosave included, once the game's code has stopped. Should even
// that never come back, a third one ends the program at once, and so does
// the alarm after the grace time.
void on_interrupt(int)
{
    long long now = monotonic_ms();
    bool repeated = interrupted || now - last_interrupt_ms < repeat_window_ms;
    last_interrupt_ms = now;
    interrupt_game();
    if (quit_requested) {
        static const char said[] = "\r\nnarvel: the game did not stop; it ends now, unsaved.\r\n";
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, said, sizeof said - 1);
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    if (repeated) {
        quit_requested = 1;
        alarm(hangup_grace_seconds);
        wake_up();
        return;
    }
    interrupted = 1;
}

// A resize only has to wake poll() up; the loop then asks for the width.
void on_resize(int) {}

// SIGHUP and SIGTERM only set a flag: the player leaves from its main loop,
// autosave included, as after Ctrl-D. The byte on the pipe wakes a poll()
// that began just after the flag was looked at. A game stuck in a step
// never gets back to that loop: a second signal ends the program at once,
// and so does the alarm after a closed terminal's only one.
volatile std::sig_atomic_t hangup = 0;
void on_hangup(int sig)
{
    if (hangup) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    hangup = 1;
    alarm(hangup_grace_seconds);
    wake_up();
}

void open_wake_pipe()
{
    if (wake_pipe[0] >= 0 || ::pipe(wake_pipe) != 0)
        return;
    for (int fd : wake_pipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

// Waits for stdin like poll(); a hangup counts as a signal (EINTR).
int poll_input(short& revents, int timeout_ms)
{
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    int ready = poll(fds, wake_pipe[0] >= 0 ? 2 : 1, timeout_ms);
    revents = fds[0].revents;
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        char drain[16];
        while (::read(wake_pipe[0], drain, sizeof drain) > 0) {
        }
        if (!(fds[0].revents & POLLIN)) {
            errno = EINTR;
            return -1;
        }
    }
    return ready;
}

// Back from Ctrl-Z, the shell has left the terminal in its own mode.
volatile std::sig_atomic_t continued = 0;
void on_continue(int) { continued = 1; }

void catch_signals()
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: poll() must wake up
    action.sa_handler = on_interrupt;
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = on_resize;
    sigaction(SIGWINCH, &action, nullptr);
    action.sa_handler = on_continue;
    sigaction(SIGCONT, &action, nullptr);
    open_wake_pipe();
    action.sa_handler = on_hangup;
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or a reader gone from a pipe must not end the
    // program before the autosave: writes then just fail.
    std::signal(SIGPIPE, SIG_IGN);
}

// libedit points rl_line_buffer, once when it starts, at a buffer of 1024
// bytes that it reallocates as the line grows, and then goes on writing
// the line's end through the old pointer: a line past that size corrupted
// the heap (a hang or a crash a few lines later). Before that size can be
// reached, the pointer is turned to a buffer of ours, longer than any line
// one key can make; the line's text is then unknown here.
constexpr size_t editor_first_buffer = 1024;
std::vector<char> spare_line_buffer;

void write_all(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// What was read from stdin and not yet handed to libedit: it reads its
// keys through input_byte from here.
std::string fed;
size_t fed_at = 0;

int input_byte(FILE*)
{
    if (fed_at < fed.size())
        return static_cast<unsigned char>(fed[fed_at++]);
    unsigned char c = 0;
    while (true) {
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n == 1)
            return c;
        if (n < 0 && errno == EINTR && !hangup && !quit_requested)
            continue;
        return EOF;
    }
}

size_t fed_left() { return fed.size() - fed_at; }

// Reads what stdin holds now, without waiting.
void read_available()
{
    if (fed_at == fed.size()) {
        fed.clear();
        fed_at = 0;
    }
    char chunk[16384];
    while (true) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            return;
        ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0)
            return;
        fed.append(chunk, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof chunk || fed_left() > 2 * max_line_bytes)
            return;
    }
}

// Bytes of a paste that can go into the line as text: no control
// characters (the line's end, an escape sequence of a key) among them.
size_t plain_run()
{
    size_t end = fed_at;
    while (end < fed.size() && static_cast<unsigned char>(fed[end]) >= 0x20 && fed[end] != 0x7f)
        ++end;
    if (end == fed.size()) {
        // The rest of a character may still be on its way: stop before it.
        size_t k = end;
        size_t continuation = 0;
        while (k > fed_at && continuation < 3 && (static_cast<unsigned char>(fed[k - 1]) & 0xC0) == 0x80) {
            --k;
            ++continuation;
        }
        auto lead = k > fed_at ? static_cast<unsigned char>(fed[k - 1]) : 0;
        size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0xC0 && continuation + 1 < need)
            end = k - 1;
    }
    return end - fed_at;
}

LineReader::Completions completions;

char** complete_line(const char* text, int, int)
{
    rl_attempted_completion_over = 1; // never file names
    if (!completions)
        return nullptr;
    std::string typed = text ? text : "";
    auto folded = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string key = folded(typed);
    std::vector<std::string> found;
    for (const auto& c : completions(typed))
        if (folded(c).compare(0, key.size(), key) == 0 && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
    if (found.empty())
        return nullptr;
    // The first entry is what replaces the typed text: the part all the
    // matches share.
    std::string common = found.front();
    for (const auto& f : found) {
        size_t n = 0;
        while (n < common.size() && n < f.size() &&
               std::tolower(static_cast<unsigned char>(common[n])) == std::tolower(static_cast<unsigned char>(f[n])))
            ++n;
        common.resize(n);
    }
    if (common.size() < typed.size())
        common = typed;
    auto** matches = static_cast<char**>(std::malloc((found.size() + 2) * sizeof(char*)));
    if (!matches)
        return nullptr;
    matches[0] = strdup(common.c_str());
    size_t k = 1;
    if (found.size() > 1)
        for (const auto& f : found)
            matches[k++] = strdup(f.c_str());
    matches[k] = nullptr;
    return matches;
}

char* no_completion(const char*, int) { return nullptr; }

} // namespace

int terminal_columns()
{
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col;
    if (const char* env = std::getenv("COLUMNS"))
        if (int c = std::atoi(env); c > 0)
            return c;
    return 80;
}

bool is_yes(const std::optional<std::string>& answer, bool by_default)
{
    if (!answer)
        return false;
    size_t first = answer->find_first_not_of(' ');
    if (first == std::string::npos)
        return by_default;
    return (*answer)[first] == 'y' || (*answer)[first] == 'Y';
}

LineReader::LineReader(std::string prompt)
    : prompt_(std::move(prompt))
    , interactive_(isatty(STDIN_FILENO) != 0)
    , editing_(interactive_ && isatty(STDOUT_FILENO) != 0 && terminal_takes_escapes())
{
    rl_readline_name = const_cast<char*>("narvel");
    // The editor's own signal handlers would leave the terminal in cooked
    // mode after Ctrl-C; this class handles the signals it needs itself.
    rl_catch_signals = 0;
    // libedit settles which bytes a key may be when it starts: started in
    // the "C" locale it drops every letter from U+0080 to U+00FF.
    use_utf8_character_tables();
    rl_getc_function = input_byte;
    // Tab completes the whole line (names hold blanks), never file names.
    static char no_breaks[] = "";
    rl_basic_word_break_characters = no_breaks;
    rl_completer_word_break_characters = no_breaks;
    rl_attempted_completion_function = complete_line;
    rl_completion_entry_function = no_completion;
    rl_completion_append_character = '\0';
    using_history();
    stifle_history(1000);
    last_columns_ = terminal_columns();
    if (interactive_)
        catch_signals();
}

LineReader::~LineReader() { remove(); }

void LineReader::on_line(char* line)
{
    pending.done = true;
    pending.end = line == nullptr;
    pending.line = line ? line : "";
    std::free(line);
}

void LineReader::install(const std::string& initial)
{
    if (installed_)
        return;
    rl_callback_handler_install(prompt_.c_str(), &LineReader::on_line);
    installed_ = true;
    // A fresh editor, but the position of the last line is still set.
    rl_point = rl_end = 0;
    spare_ = false;
    keys_read_ = 0;
    pasted_ = 0;
    if (!initial.empty() && initial.size() < editor_first_buffer / 2) {
        // The editor drew its empty line already: draw it again whole.
        rl_insert_text(initial.c_str());
        write_all("\r\x1b[K");
        rl_forced_update_display();
    }
}

void LineReader::keep_history(const std::string& file)
{
    history_file_ = file;
    read_history(file.c_str());
}

void LineReader::complete_with(Completions candidates) { completions = std::move(candidates); }

bool LineReader::take_input()
{
    read_available();
    while (fed_left() > 0) {
        if (pending.done)
            return true;
        size_t run = plain_run();
        if (static_cast<size_t>(std::max(0, rl_end)) + pasted_ + run > max_line_bytes)
            return false;
        // libedit begins a line at the first key it reads: that one goes
        // through it as typed.
        if (run > 1 && keys_read_ > 0) {
            // A paste: into the line at once, and drawn once (one key at a
            // time, libedit draws the whole line again for each).
            std::string up = rows_up_to_prompt();
            spare_ = true;
            std::string text = fed.substr(fed_at, run);
            fed_at += run;
            size_t reach = static_cast<size_t>(std::max(0, rl_end)) + run + longest_ + 64;
            if (spare_line_buffer.size() < reach)
                spare_line_buffer.resize(2 * reach);
            rl_line_buffer = spare_line_buffer.data();
            rl_insert_text(text.c_str());
            // libedit's rl_point and rl_end follow only the keys it reads.
            pasted_ += run;
            write_all(up + "\r\x1b[J");
            rl_forced_update_display();
            longest_ = std::max(longest_, static_cast<size_t>(std::max(0, rl_end)) + pasted_);
            continue;
        }
        read_key();
        pasted_ = 0;
        ++keys_read_;
    }
    return true;
}

// The rest of a line that is too long is read and dropped up to its end.
ReadEvent LineReader::drop_long_line()
{
    remove();
    // From wherever the editor left the cursor to the start of a new row.
    write_all("\r\n");
    while (true) {
        size_t nl = fed.find_first_of("\r\n", fed_at);
        if (nl != std::string::npos) {
            fed_at = nl + 1;
            if (fed_at < fed.size() && fed[nl] == '\r' && fed[fed_at] == '\n')
                ++fed_at;
            return {ReadEvent::Kind::too_long, ""};
        }
        fed.clear();
        fed_at = 0;
        short revents = 0;
        int ready = poll_input(revents, -1);
        if (hangup || quit_requested)
            return {quit_requested ? ReadEvent::Kind::quit : ReadEvent::Kind::hangup, ""};
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(revents & POLLIN))
            return {ReadEvent::Kind::too_long, ""};
        read_available();
        if (fed.empty())
            return {ReadEvent::Kind::too_long, ""};
    }
}

void LineReader::read_key()
{
    // One key adds at most a character, or a line from the history or
    // the kill buffer, none longer than the longest line seen.
    size_t reach = static_cast<size_t>(std::max(0, rl_end)) + longest_ + 64;
    if (reach >= editor_first_buffer)
        spare_ = true;
    if (spare_) {
        if (spare_line_buffer.size() < reach)
            spare_line_buffer.resize(2 * reach);
        rl_line_buffer = spare_line_buffer.data();
    }
    rl_callback_read_char();
    longest_ = std::max(longest_, static_cast<size_t>(std::max(0, rl_end)));
}

void LineReader::remove()
{
    if (!installed_)
        return;
    rl_callback_handler_remove();
    installed_ = false;
}

ReadEvent LineReader::wait(int timeout_ms, bool remember, const std::string& initial)
{
    if (!editing_)
        return wait_plain(timeout_ms);
    install(initial);
    pending = Pending();
    while (!pending.done) {
        if (hangup || quit_requested) {
            remove();
            return {quit_requested ? ReadEvent::Kind::quit : ReadEvent::Kind::hangup, ""};
        }
        int columns = terminal_columns();
        if (columns != last_columns_) {
            last_columns_ = columns;
            rl_resize_terminal();
        }
        if (continued) {
            continued = 0;
            // libedit takes the terminal for its own only when it is not
            // already sure it has it.
            rl_deprep_terminal();
            rl_prep_terminal(1);
            write_all("\r\x1b[K");
            rl_forced_update_display();
        }
        if (interrupted) {
            interrupted = 0;
            // Installing the handler again starts an empty line (libedit's
            // rl_replace_line ignores an empty text).
            remove();
            write_all("^C\n");
            return {ReadEvent::Kind::interrupt, ""};
        }
        if (fed_left() == 0) {
            short revents = 0;
            int ready = poll_input(revents, timeout_ms);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0)
                return {ReadEvent::Kind::timeout, ""};
            if (ready < 0 || ((revents & (POLLHUP | POLLERR | POLLNVAL)) && !(revents & POLLIN))) {
                remove();
                return {ReadEvent::Kind::end_of_input, ""};
            }
        }
        if (!take_input())
            return drop_long_line();
    }
    // The next prompt is drawn when the answer has been printed.
    remove();
    if (pending.end)
        return {ReadEvent::Kind::end_of_input, ""};
    if (pending.line.size() > max_line_bytes)
        return {ReadEvent::Kind::too_long, ""};
    if (remember && !pending.line.empty()) {
        add_history(pending.line.c_str());
        if (!history_file_.empty())
            write_history(history_file_.c_str());
    }
    return {ReadEvent::Kind::line, pending.line};
}

// libedit in callback mode never hands over a line when its output is no
// terminal (narvel GAME | tee FILE), so then the terminal's own line
// discipline edits the line and this reads it.
ReadEvent LineReader::wait_plain(int timeout_ms)
{
    if (!prompted_) {
        write_all(prompt_);
        prompted_ = true;
    }
    while (true) {
        size_t nl = typed_.find('\n');
        if (nl != std::string::npos || (typed_end_ && !typed_.empty())) {
            std::string line = typed_.substr(0, nl);
            typed_.erase(0, nl == std::string::npos ? std::string::npos : nl + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            prompted_ = false;
            if (line.size() > max_line_bytes)
                return {ReadEvent::Kind::too_long, ""};
            return {ReadEvent::Kind::line, line};
        }
        if (typed_end_) {
            prompted_ = false;
            return {ReadEvent::Kind::end_of_input, ""};
        }
        if (hangup || quit_requested) {
            prompted_ = false;
            return {quit_requested ? ReadEvent::Kind::quit : ReadEvent::Kind::hangup, ""};
        }
        if (typed_.size() > max_line_bytes && typed_.find('\n') == std::string::npos) {
            // Keep reading to the line's end, but not all of it.
            typed_.resize(max_line_bytes + 1);
        }
        if (interrupted) {
            interrupted = 0;
            typed_.clear(); // the terminal dropped what was typed
            write_all("\n");
            prompted_ = false;
            return {ReadEvent::Kind::interrupt, ""};
        }
        short revents = 0;
        int ready = poll_input(revents, timeout_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return {ReadEvent::Kind::timeout, ""};
        char chunk[4096];
        ssize_t n = ready < 0 ? -1 : ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            typed_end_ = true;
        else
            typed_.append(chunk, static_cast<size_t>(n));
    }
}

void LineReader::print_above(const std::string& text)
{
    if (!editing_) {
        // What was typed stays with the terminal; the prompt comes again.
        write_all((prompted_ ? "\n" : "") + text);
        prompted_ = false;
        write_all(prompt_);
        prompted_ = true;
        return;
    }
    if (!installed_) {
        write_all(text);
        return;
    }
    // A long line takes several rows: go up to the prompt's row, clear
    // from there down, print, and let the editor draw the line again.
    write_all(rows_up_to_prompt() + "\r\x1b[J" + text);
    rl_forced_update_display();
}

// The escape sequence that moves the cursor from where the editor left it
// up to the prompt's row.
std::string LineReader::rows_up_to_prompt() const
{
    int point = std::clamp(rl_point, 0, std::max(0, rl_end)) + static_cast<int>(pasted_);
    // Past the editor's first buffer the text is not at hand: a byte is
    // taken for a column.
    int typed = spare_ || !rl_line_buffer ? point : display_width(std::string(rl_line_buffer, point));
    int row = (display_width(prompt_) + typed) / std::max(1, terminal_columns());
    return row > 0 ? "\x1b[" + std::to_string(row) + "A" : "";
}

bool LineReader::hung_up() { return hangup != 0 || quit_requested != 0; }

bool LineReader::quit_asked() { return quit_requested != 0; }

void LineReader::print(const std::string& text) { write_all(text); }

std::optional<std::string> LineReader::ask(const std::string& question)
{
    std::string saved = prompt_;
    prompt_ = question;
    ReadEvent e;
    do
        e = wait(-1, false);
    while (e.kind == ReadEvent::Kind::timeout || e.kind == ReadEvent::Kind::interrupt ||
           e.kind == ReadEvent::Kind::too_long);
    prompt_ = saved;
    if (e.kind == ReadEvent::Kind::end_of_input || e.kind == ReadEvent::Kind::hangup || e.kind == ReadEvent::Kind::quit)
        return std::nullopt;
    return e.line;
}

} // namespace narvel::terminal
