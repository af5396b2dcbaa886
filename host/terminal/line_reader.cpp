#include "terminal/line_reader.hpp"

#include "engine/watchdog.hpp"
#include "terminal/paint.hpp"
#include "terminal/text_width.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <editline/readline.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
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

// Ctrl-C at the prompt clears the line; during a step it stops the game's
// code, as the step limit does. A second one before the first was seen
// means even that did not help: then it ends the program.
void on_interrupt(int)
{
    interrupt_game();
    if (interrupted) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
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
constexpr unsigned hangup_grace_seconds = 15;
volatile std::sig_atomic_t hangup = 0;
int wake_pipe[2] = {-1, -1};
void on_hangup(int sig)
{
    if (hangup) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    hangup = 1;
    alarm(hangup_grace_seconds);
    if (wake_pipe[1] >= 0) {
        int saved = errno;
        [[maybe_unused]] ssize_t n = ::write(wake_pipe[1], "h", 1);
        errno = saved;
    }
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
void on_continue(int)
{
    continued = 1;
}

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
    using_history();
    last_columns_ = terminal_columns();
    if (interactive_)
        catch_signals();
}

LineReader::~LineReader()
{
    remove();
}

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
    if (!initial.empty() && initial.size() < editor_first_buffer / 2) {
        // The editor drew its empty line already: draw it again whole.
        rl_insert_text(initial.c_str());
        write_all("\r\x1b[K");
        rl_forced_update_display();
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
        if (hangup) {
            remove();
            return {ReadEvent::Kind::hangup, ""};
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
        read_key();
    }
    // The next prompt is drawn when the answer has been printed.
    remove();
    if (pending.end)
        return {ReadEvent::Kind::end_of_input, ""};
    if (remember && !pending.line.empty())
        add_history(pending.line.c_str());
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
            return {ReadEvent::Kind::line, line};
        }
        if (typed_end_) {
            prompted_ = false;
            return {ReadEvent::Kind::end_of_input, ""};
        }
        if (hangup) {
            prompted_ = false;
            return {ReadEvent::Kind::hangup, ""};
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
    int point = std::clamp(rl_point, 0, std::max(0, rl_end));
    // Past the editor's first buffer the text is not at hand: a byte is
    // taken for a column.
    int typed = spare_ || !rl_line_buffer ? point : display_width(std::string(rl_line_buffer, point));
    int row = (display_width(prompt_) + typed) / std::max(1, terminal_columns());
    std::string up = row > 0 ? "\x1b[" + std::to_string(row) + "A" : "";
    write_all(up + "\r\x1b[J" + text);
    rl_forced_update_display();
}

bool LineReader::hung_up()
{
    return hangup != 0;
}

void LineReader::print(const std::string& text)
{
    write_all(text);
}

std::optional<std::string> LineReader::ask(const std::string& question)
{
    std::string saved = prompt_;
    prompt_ = question;
    ReadEvent e;
    do
        e = wait(-1, false);
    while (e.kind == ReadEvent::Kind::timeout || e.kind == ReadEvent::Kind::interrupt);
    prompt_ = saved;
    if (e.kind == ReadEvent::Kind::end_of_input || e.kind == ReadEvent::Kind::hangup)
        return std::nullopt;
    return e.line;
}

} // namespace narvel::terminal
