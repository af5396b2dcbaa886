#include "terminal/player.hpp"

#include "core/image_load.hpp"
#include "core/sprite_store.hpp"
#include "terminal/picture.hpp"
#include "terminal/player_line.hpp"
#include "terminal/saves.hpp"
#include "terminal/text_width.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace narvel::terminal {

namespace {

bool has_text(const Answer& a) { return a.text.is_string() && !a.text.get<std::string>().empty(); }

// Relative names are meant from where the player started narvel, not from
// the game folder the host runs in.
std::string from_start_folder(const std::string& file)
{
    if (file.empty() || file[0] == '/')
        return file;
    // Changing the working folder does not change PWD, so it still names the folder narvel was
    // started from. With PWD "/tmp", "log.txt" becomes "/tmp/log.txt"; without an absolute PWD the
    // name is left relative.
    const char* pwd = std::getenv("PWD");
    return pwd && *pwd == '/' ? std::string(pwd) + "/" + file : file;
}

const std::vector<std::string> host_commands = {"/look",  "/inv",     "/ways", "/save",   "/load",
                                                "/saves", "/restart", "/undo", "/reload", "/transcript",
                                                "/key",   "/quit",    "/help"};

bool is_step(const Answer& a) { return a.flag.is_boolean() && a.flag.get<bool>(); }

bool blank_panel(const json& v)
{
    if (!v.is_string())
        return true;
    std::string plain = markup::plain_text(markup::parse(v.get<std::string>()));
    return plain.find_first_not_of(" \t\n|") == std::string::npos;
}

const std::string help_text = "Type a link's number to act on it: 3\n"
                              "Use one on another: 3 5 (or: 3 on 5)\n"
                              "Or by name: go Hall, use key door\n"
                              "Other lines go to the game.\n"
                              "\n"
                              "/look              the screen again, no turn\n"
                              "/inv, /ways        the inventory, the ways out\n"
                              "/save [name]       save (the slot \"quick\" by default)\n"
                              "/load [name]       load (the newest save by default)\n"
                              "/saves             the saved games\n"
                              "/restart           start the game again\n"
                              "/undo [N]          take back the last step (or the last N)\n"
                              "/reload            run the game's files again from disk, keeping the game where it is\n"
                              "/transcript FILE   record the session into FILE (off: stop)\n"
                              "/key NAME          send a key to the game: /key space\n";

} // namespace

Player::Player(Game& game, const Options& options)
    : options_(options)
    , game_(game)
    , links_(game.generation())
    , screen_(links_, Palette::for_output(STDOUT_FILENO), terminal_columns)
    , reader_("> ")
{
    show_pictures();
}

// Scene pictures are drawn where the terminal shows colour, unless
// --no-pictures; a sprite's handle names pixels the host holds, anything
// else a picture file of the game.
void Player::show_pictures()
{
    if (options_.no_pictures || !screen_.palette().colours)
        return;
    PictureOutput output = detect_picture_output();
    if (output.mode == PictureMode::none)
        return;
    screen_.show_pictures(
        [this](const std::string& name) -> std::optional<PixelBuffer> {
            if (Sprite* s = game_.world().sprites().find(name))
                return *s->pixels;
            if (name.rfind("spr:", 0) == 0)
                return std::nullopt;
            DecodedImage image = load_picture(name);
            return std::move(image.picture);
        },
        output);
}

std::string Player::save_dir() { return game_.player().folders.save; }

bool Player::query_true(const std::string& name)
{
    CallResult r = session().query(name, {});
    // A query that fails counts as a no.
    if (r.error)
        return false;
    json v = r.value(0);
    // A null counts as a yes only when the call gave no values at all; a null that the runtime did
    // return is a no.
    if (v.is_null())
        return r.values.empty(); // a runtime without the query does not forbid
    // Only a boolean false is a no here, so the number 0 or an empty string counts as true.
    return !(v.is_boolean() && !v.get<bool>());
}

void Player::out(const std::string& text, bool above_prompt)
{
    if (text.empty())
        return;
    if (above_prompt)
        reader_.print_above(text);
    else
        print_paged(text);
    if (transcript_.is_open())
        transcript_ << strip_escapes(screen_.without_picture(text)) << std::flush;
}

// A screen taller than the window stops at its last row with a prompt;
// Enter shows the next part, q (or Ctrl-D) skips the rest of it.
void Player::print_paged(const std::string& text)
{
    if (skip_output_)
        return;
    int rows = terminal_rows();
    if (!isatty(STDOUT_FILENO) || rows < 5) {
        reader_.print(text);
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' || ++rows_printed_ < rows - 1)
            continue;
        reader_.print(text.substr(start, i + 1 - start));
        start = i + 1;
        rows_printed_ = 0;
        auto answer =
            reader_.ask(paint_text("-- more: Enter goes on, q skips --", screen_.palette(), Tone::notice) + " ");
        if (!answer || (!answer->empty() && (answer->front() == 'q' || answer->front() == 'Q'))) {
            skip_output_ = true;
            return;
        }
    }
    reader_.print(text.substr(start));
}

void Player::check_save_folder()
{
    std::string dir = save_dir();
    if (access(dir.c_str(), W_OK | X_OK) == 0)
        return;
    saves_writable_ = false;
    out(screen_.message("The save folder " + dir +
                            " cannot be written: the game goes on, but nothing can be "
                            "saved (--savedir DIR names another).",
                        Tone::error));
}

int Player::run()
{
    use_utf8_character_tables();
    out(screen_.message("narvel: type a link's number to act on it, two numbers to use one thing on another, "
                        "/help for more.",
                        Tone::notice));
    check_save_folder();
    send_runtime_output_to_log();
    if (saves_writable_)
        reader_.keep_history(save_dir() + "/" + history_name);
    reader_.complete_with([this](const std::string& line) { return completions(line); });
    // The first screen waits for the answer to the offer, so that a resumed
    // game never shows the numbers of a scene the player is not in.
    Answer first = session().start();
    started_ = first.errors.empty();
    bool resumed = started_ && offer_resume();
    if (!resumed && !quitting_)
        show_scene(first);
    while (!quitting_) {
        std::optional<std::string> field = field_text();
        if (field && !field_told_)
            out(screen_.message("(typing into the field: the line you enter becomes its text)", Tone::notice));
        field_told_ = field.has_value();
        ReadEvent e = reader_.wait(timeout_ms(), !field, field ? *field : std::string());
        rows_printed_ = 0;
        skip_output_ = false;
        if (e.kind == ReadEvent::Kind::line && (field = field_text()))
            type_into_field(*field, e.line);
        else if (e.kind == ReadEvent::Kind::timeout)
            tick();
        else if (e.kind == ReadEvent::Kind::interrupt)
            out(screen_.message("(Ctrl-C again, /quit or Ctrl-D leaves the game)", Tone::notice));
        else if (e.kind == ReadEvent::Kind::too_long)
            out(screen_.message("That line is too long (more than " + std::to_string(max_line_bytes / 1024) +
                                    " KiB); it was not sent to the game.",
                                Tone::notice));
        else if (e.kind == ReadEvent::Kind::quit) {
            out("\n" + screen_.message("Ctrl-C twice: leaving the game.", Tone::notice));
            quit();
        } else if (e.kind == ReadEvent::Kind::end_of_input || e.kind == ReadEvent::Kind::hangup) {
            out("\n");
            quit();
        } else
            handle_line(e.line);
    }
    return 0;
}

// What the runtime prints (and its debug lines on stderr) would land in the
// middle of the screen, so it goes to a log in the save folder, begun afresh
// at each start; under --debug it stays on the terminal. The game's errors
// come back in the answers and are shown by the player.
void Player::send_runtime_output_to_log()
{
    if (options_.debug)
        return;
    // Without a save folder there is no log: the output is dropped (the
    // player was told that the folder cannot be written).
    std::string log = saves_writable_ ? save_dir() + "/" + runtime_log_name : "/dev/null";
    if (!std::ofstream(log, std::ios::trunc)) {
        out(screen_.message("Cannot write " + log + "; the game's own output stays on the terminal.", Tone::notice));
        return;
    }
    RuntimeOutput& target = game_.player().settings.runtime_output;
    target.kind = RuntimeOutput::Kind::file;
    target.file = log;
    target.with_stderr = true;
}

void Player::show_scene(const Answer& first)
{
    // The old numbers must go before show composes the scene, or the new links would be numbered
    // on from the old ones.
    links_.clear();
    screen_.forget();
    show(first, true);
}

void Player::handle_line(const std::string& line)
{
    if (transcript_.is_open())
        transcript_ << "> " << line << "\n";
    PlayerLine p = read_player_line(line);
    if (p.kind == PlayerLine::Kind::empty)
        return;
    if (p.kind == PlayerLine::Kind::host) {
        handle_host_command(p.name, p.argument);
        return;
    }
    if (console_open_) {
        type_into_console(line);
        return;
    }
    // Numbers and names of links; anything else goes to the game as typed.
    markup::TypedLinks typed = links_.read(line);
    if (typed.command)
        run_game_command(*typed.command);
    else if (!typed.problem.empty())
        out(screen_.message(typed.problem, Tone::notice));
    else
        run_game_command(p.argument, true);
}

// The commands of the player and the names on the screen, as whole lines.
std::vector<std::string> Player::completions(const std::string& line)
{
    std::vector<std::string> out;
    if (!line.empty() && line[0] == '/') {
        for (const auto& c : host_commands)
            out.push_back(c);
        if (line.rfind("/load ", 0) == 0 && saves_writable_)
            for (const auto& s : terminal::list_saves(save_dir()))
                out.push_back("/load " + s.slot);
        return out;
    }
    const std::vector<std::string>& names = links_.names();
    for (const std::string verb : {"act", "go", "use"})
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty())
                continue;
            std::string candidate = verb + " " + names[i];
            markup::TypedLinks t = links_.read(candidate);
            if (!t.command)
                continue;
            out.push_back(candidate);
            if (std::string(verb) == "use" && line.size() > candidate.size() && line.rfind(candidate + " ", 0) == 0)
                for (const auto& other : names)
                    if (!other.empty() && links_.read(candidate + " on " + other).command)
                        out.push_back(candidate + " on " + other);
        }
    return out;
}

void Player::handle_host_command(const std::string& name, const std::string& argument)
{
    if (name == "save")
        save(argument.empty() ? default_slot : argument);
    else if (name == "load")
        load(argument);
    else if (name == "saves")
        list_saves();
    else if (name == "restart") {
        auto answer = reader_.ask("Start the game again from the beginning? [y/N] ");
        if (is_yes(answer, false))
            restart();
        else if (!LineReader::hung_up())
            out(screen_.message("The game goes on.", Tone::notice));
    } else if (name == "quit" || name == "exit")
        quit();
    else if (name == "inv")
        out(screen_.inventory_panel());
    else if (name == "ways")
        out(screen_.ways_panel());
    else if (name == "look")
        look();
    else if (name == "help")
        help();
    else if (name == "undo")
        undo(argument);
    else if (name == "reload")
        reload();
    else if (name == "transcript")
        transcript(argument);
    else if (name == "key")
        send_key(argument);
    else
        out(screen_.message("There is no command /" + name + "; /help lists them.", Tone::notice));
}

void Player::run_game_command(const std::string& command, bool typed)
{
    Answer a = session().command(command);
    show(a);
    // A typed line that changed nothing and got no answer: once, the way to
    // the list of what works.
    bool unanswered = a.ran() && a.flag.is_boolean() && !a.flag.get<bool>() && !has_text(a) && a.errors.empty();
    if (typed && unanswered && !hinted_) {
        hinted_ = true;
        out(screen_.message("(The game did not take that. Type a link's number, or act, go or use and a name on "
                            "the screen; /help lists the rest.)",
                            Tone::notice));
    }
}

// The last screen again, as it was, with no turn of the game: the requests
// it carried (sounds, saves, menus) are not made again.
void Player::look()
{
    if (!last_scene_.ran()) {
        show(session().command("look"), true);
        return;
    }
    Answer again = last_scene_;
    for (const char* request : {"sound", "menu", "restart", "autosave"})
        again.status.erase(request);
    again.requests = Requests();
    again.sound_heard.clear();
    again.errors.clear();
    again.warnings.clear();
    out(screen_.compose(again, true));
}

// A screen without ways and without links in its text leaves nothing to
// do: the game is over, and the player is told what can come next.
void Player::offer_end(const Answer& answer)
{
    if (!answer.ran() || !answer.errors.empty() || console_open_)
        return;
    // The inventory's links do not count: they only look at what is carried.
    bool over =
        blank_panel(answer.status.value("ways", json())) && markup::parse(answer.text.get<std::string>()).links.empty();
    if (!over) {
        end_offered_ = false;
        return;
    }
    if (end_offered_)
        return;
    end_offered_ = true;
    std::string undo = game_.history().steps() > 0 ? " /undo takes a step back," : "";
    out(screen_.message("The game is over." + undo + " /restart plays again, /load loads a save, /quit leaves.",
                        Tone::notice));
}

int Player::timeout_ms()
{
    long long interval = game_.world().timer_interval;
    if (interval != timer_interval_) {
        timer_interval_ = interval;
        next_tick_ = Clock::now() + std::chrono::milliseconds(interval);
    }
    if (interval <= 0)
        return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next_tick_ - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

void Player::tick()
{
    if (timer_interval_ > 0) {
        next_tick_ += std::chrono::milliseconds(timer_interval_);
        if (next_tick_ < Clock::now()) // a slow step must not cause a burst of ticks
            next_tick_ = Clock::now() + std::chrono::milliseconds(timer_interval_);
    }
    Answer a = session().tick();
    if (!a.errors.empty() && !tick_errors_shown_.insert(a.error_text()).second)
        a.errors.clear();
    if (!a.ran() && a.errors.empty())
        return;
    if (!has_text(a) && a.errors.empty()) {
        honour_requests(a);
        return;
    }
    show(a, false, true);
}

// Each character as the key that types it, then Return; only the last
// answer is shown (every key's answer is the console of its own).
void Player::type_into_console(const std::string& line)
{
    Answer last;
    auto press = [&](const std::string& key) {
        for (bool pressed : {true, false}) {
            Answer a = session().input(json::array({"kbd", pressed, key}));
            if (a.ran() || !a.errors.empty())
                last = a;
        }
    };
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f)
            press(c == ' ' ? std::string("space") : std::string(1, c));
    press("return");
    if (last.ran() || !last.errors.empty())
        show(last);
}

void Player::show(const Answer& answer, bool fresh_scene, bool above_prompt)
{
    // The debugger's console answers its own commands, and hides the title.
    if (answer.ran() && answer.cmd.is_string()) {
        bool was_open = console_open_;
        if (answer.cmd.get<std::string>().rfind("@dbg", 0) == 0)
            console_open_ = answer.status.value("title", json()).is_null() && has_text(answer);
        else if (is_step(answer))
            console_open_ = false;
        if (console_open_ && !was_open)
            out(screen_.message("(the debugger's console is open: type its commands; /key f7 closes it)", Tone::notice),
                above_prompt);
    }
    out(screen_.compose(answer, fresh_scene), above_prompt);
    if (answer.ran() && (is_step(answer) || fresh_scene) && has_text(answer)) {
        last_scene_ = answer;
        if (!above_prompt)
            offer_end(answer);
    }
    honour_requests(answer);
}

void Player::honour_requests(const Answer& answer)
{
    if (!answer.ran())
        return;
    const Requests& asked = answer.requests;
    if (asked.autosave)
        save(asked.autosave->empty() ? autosave_slot : *asked.autosave, true);
    if (asked.menu)
        open_menu(*asked.menu);
    if (asked.restart)
        restart();
}

void Player::open_menu(const std::string& name)
{
    // The save menu saves at once into the default slot, and the load menu only lists the saves;
    // the player then types /load. A name not known here brings up the help.
    if (name == "save")
        save(default_slot);
    else if (name == "load")
        list_saves();
    else if (name == "quit" || name == "exit")
        quit();
    else
        help();
}

void Player::restart()
{
    Answer first = game_.restart();
    started_ = first.errors.empty();
    show_scene(first);
}

// The autosave comes first: it must see the world before its end.
void Player::quit(bool autosave)
{
    if (autosave)
        autosave_on_quit();
    std::vector<std::string> errors = game_.finish();
    for (const auto& error : errors)
        out(screen_.error(error));
    // Only marks the end: the callers return as usual and run leaves its loop at the next test.
    quitting_ = true;
}

void Player::send_key(const std::string& name)
{
    if (name.empty()) {
        out(screen_.message("Which key? For example: /key space", Tone::notice));
        return;
    }
    bool noticed = false;
    // A key is sent as a press and then a release, and each may bring an answer. The message below
    // appears only when neither did.
    for (bool pressed : {true, false}) {
        Answer a = session().input(json::array({"kbd", pressed, name}));
        if (a.ran() || !a.errors.empty()) {
            noticed = true;
            show(a);
        }
    }
    if (!noticed)
        out(screen_.message("The game took no notice of the key " + name + ".", Tone::notice));
}

std::optional<std::string> Player::field_text()
{
    CallResult r = session().query("get_text_input", {});
    if (r.error || !r.value(0).is_string())
        return std::nullopt;
    return r.value(0).get<std::string>();
}

// The typed line becomes the field's text: its old text is deleted key by
// key, the line typed in, and Return ends the editing. Only the last
// answer is shown (each key's answer is a screen of its own). A host
// command still works.
void Player::type_into_field(const std::string& live, const std::string& line)
{
    if (transcript_.is_open())
        transcript_ << "> " << line << "\n";
    PlayerLine typed = read_player_line(line);
    if (typed.kind == PlayerLine::Kind::host) {
        handle_host_command(typed.name, typed.argument);
        return;
    }
    std::vector<std::string> keys;
    for (unsigned char c : live)
        if ((c & 0xC0) != 0x80)
            keys.push_back("backspace");
    for (size_t i = 0; i < line.size();) {
        size_t n = 1;
        while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80)
            ++n;
        std::string c = line.substr(i, n);
        keys.push_back(c == " " ? "space" : c);
        i += n;
    }
    keys.push_back("return");
    // When Return itself shows nothing (the game has no handler for the
    // end of editing), the last screen the typing showed stands for it.
    std::optional<Answer> last, last_screen;
    for (const std::string& key : keys) {
        Answer a = session().input(json::array({"kbd", true, key}));
        if (!a.errors.empty()) {
            show(a);
            continue;
        }
        if (!a.ran())
            continue;
        if (has_text(a))
            last_screen = a;
        last = std::move(a);
    }
    if (!last)
        return;
    if (!has_text(*last) && last_screen) {
        out(screen_.compose(*last_screen, false));
        honour_requests(*last);
        return;
    }
    show(*last);
}

void Player::transcript(const std::string& file)
{
    // Kept before closing, because the message must say whether there was anything to stop.
    bool recording = transcript_.is_open();
    // An open stream must be closed before it can open another file, so naming a new file while
    // recording switches to it.
    if (recording)
        transcript_.close();
    if (file.empty() || file == "off") {
        out(screen_.message(recording ? "The transcript is stopped."
                                      : "No transcript is being recorded; /transcript FILE starts one.",
                            Tone::notice));
        return;
    }
    std::string path = from_start_folder(file);
    // Appends, so an earlier transcript in the same file is kept.
    transcript_.open(path, std::ios::app);
    if (!transcript_)
        out(screen_.message("Cannot write the transcript to " + file + ".", Tone::error));
    else
        out(screen_.message("Recording the session into " + file + ".", Tone::notice));
}

// The /quit line says what leaving will do now.
void Player::help()
{
    std::string quit_line = "/quit              ";
    if (!saves_writable_)
        quit_line += "leave (or Ctrl-D); the save folder cannot be written";
    else if (options_.noautosave)
        quit_line += "leave (or Ctrl-D); nothing is saved (--noautosave)";
    else if (!autosave_allowed())
        quit_line += "leave (or Ctrl-D); the game cannot be saved now";
    else
        quit_line += "save for later and leave (or Ctrl-D)";
    out(screen_.message(help_text + quit_line + "\n/help              this list", Tone::notice));
}

} // namespace narvel::terminal
