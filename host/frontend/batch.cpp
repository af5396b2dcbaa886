// The batch front-end: stdin is not a terminal and --json is off. The same
// session as the JSON driver, each answer rendered as plain text for a
// person: "> COMMAND", then for a new screen the title, the picture, the
// text and the ways and inventory panels, else just the text. Typing a
// link's number (or two) acts on it as a click would. Sound, music (when it
// changes) and menu requests are noted in brackets; a restart request
// restarts the game.
// Errors, and whatever the runtime prints, go to stderr; at the end of the
// input the game's world is ended, so that its done hooks run.
// "act", "go" and "use" take the names of links as the text shows them;
// "save NAME" and "load NAME" use the save folder. Nothing of the game's
// reaches the output but visible characters.
#include "frontend/frontend.hpp"
#include "render/plain.hpp"
#include "terminal/saves.hpp"

#include <iostream>

namespace narvel {

namespace {

// The longest line taken; a longer one is refused whole.
constexpr size_t max_line_bytes = 64 * 1024;

const char* help_text = "A line is a command for the game. A link's number acts on it, as a click would: 3\n"
                        "Two numbers use one thing on another: 3 5 (or: 3 on 5, use 3 5).\n"
                        "act, go and use take the names the text shows: act seaweed, go Hall, use key on door.\n"
                        "save NAME and load NAME save into the save folder and load from there.\n";

bool starts_with_word(const std::string& line, const std::string& word)
{
    return line.size() > word.size() && line.compare(0, word.size(), word) == 0 &&
           (line[word.size()] == ' ' || line[word.size()] == '\t');
}

std::string trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

class BatchPlayer {
public:
    explicit BatchPlayer(Game& game)
        : game_(game)
    {
        // stdout carries only the answers; what the runtime prints is a log.
        game.player().settings.runtime_output.kind = RuntimeOutput::Kind::process_stderr;
    }

    int run()
    {
        Answer first = game_.session().start();
        show(first);
        if (first.cannot_run) {
            game_.finish();
            return 1;
        }
        // A terminal has its own player: here the input is a file or a pipe,
        // and each command is echoed into the log.
        std::string line;
        while (read_line(line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.size() > max_line_bytes) {
                std::cout << "> " << markup::visible_text(line.substr(0, 60)) << "...\n";
                say("That line is too long (more than " + std::to_string(max_line_bytes / 1024) +
                    " KiB); it was not sent to the game.");
                continue;
            }
            std::cout << "> " << markup::visible_text(line) << "\n";
            handle(line);
        }
        for (const auto& error : game_.finish())
            std::cerr << "error: " << markup::visible_text(error) << std::endl;
        return 0;
    }

private:
    // std::getline, but a line past the limit is not kept whole: only its
    // first bytes, enough to tell it is too long.
    static bool read_line(std::string& line)
    {
        line.clear();
        std::streambuf* in = std::cin.rdbuf();
        bool any = false;
        for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc()) {
            any = true;
            if (c == '\n')
                return true;
            if (line.size() <= max_line_bytes)
                line.push_back(static_cast<char>(c));
        }
        return any;
    }

    void say(const std::string& text) { std::cout << text << "\n" << std::flush; }

    void handle(const std::string& line)
    {
        std::string command = trimmed(line);
        if (command.size() > 1 && command[0] == '/' && std::isalpha(static_cast<unsigned char>(command[1]))) {
            std::string name = command.substr(1, command.find_first_of(" \t") - 1);
            if (name == "help")
                std::cout << help_text << std::flush;
            else
                say("There is no command /" + name +
                    " in batch mode (the / commands are the terminal "
                    "player's); /help lists what works here.");
            return;
        }
        if (starts_with_word(command, "save") || starts_with_word(command, "load")) {
            save_or_load(command.substr(0, 4), trimmed(command.substr(4)));
            return;
        }
        markup::TypedLinks typed = links_.read(line, game_.session().generation() == Generation::vorn2);
        if (!typed.problem.empty()) {
            say(typed.problem);
            return;
        }
        Answer a = game_.session().command(typed.command ? *typed.command : line);
        show(a);
        bool unanswered =
            a.ran() && a.flag.is_boolean() && !a.flag.get<bool>() && !a.text.is_string() && a.errors.empty();
        if (!typed.command && unanswered && !hinted_) {
            hinted_ = true;
            say("(The game did not take that. Type a link's number, or act, go or use and a name in the text; "
                "/help lists the rest.)");
        }
    }

    // A plain name is a save in the save folder, never a file beside the
    // game; a full path is the game's business (its sandbox decides).
    void save_or_load(const std::string& word, const std::string& name)
    {
        std::string path = name;
        if (name.empty() || name[0] != '/') {
            if (std::string problem = terminal::slot_problem(name); !problem.empty()) {
                say(problem);
                return;
            }
            path = terminal::slot_path(game_.player().folders.save, name);
        }
        if (word == "load" && !terminal::file_exists(path)) {
            say("There is no saved game \"" + name + "\".");
            return;
        }
        Answer a = game_.session().command(word + " " + path);
        if (word == "save") {
            report(a);
            if (a.errors.empty())
                say("Saved as \"" + name + "\".");
            return;
        }
        show(terminal::with_scene(game_.session(), a), true);
        if (a.errors.empty())
            say("Loaded \"" + name + "\".");
    }

    std::string plain(const json& value)
    {
        if (!value.is_string())
            return "";
        std::string text = markup::visible_text(markup::render_plain(value.get<std::string>(), links_));
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    void panel(const char* label, const json& value)
    {
        std::string text = plain(value);
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, " | ");
        if (!text.empty())
            std::cout << label << text << "\n";
    }

    // The warnings and the error of an answer, on stderr.
    static void report(const Answer& answer)
    {
        for (const auto& warning : answer.warnings)
            std::cerr << "warning: " << markup::visible_text(warning) << "\n";
        if (!answer.errors.empty())
            std::cerr << "error: " << markup::visible_text(answer.error_text()) << std::endl;
    }

    // `whole`: a load, whose screen is a new one whatever its flag says.
    void show(const Answer& answer, bool whole = false)
    {
        bool new_screen = (answer.flag.is_boolean() && answer.flag.get<bool>()) || (whole && answer.errors.empty());
        if (new_screen) {
            links_.clear();
            std::string title = plain(answer.status.value("title", json(nullptr)));
            if (!title.empty())
                std::cout << "== " << title << " ==\n";
            json pic = answer.status.value("picture", json(nullptr));
            if (pic.is_string())
                std::cout << "[picture: " << markup::visible_text(pic.get<std::string>()) << "]\n";
        }
        std::string text = plain(answer.text);
        if (!text.empty())
            std::cout << text << "\n";
        if (new_screen) {
            panel("Ways: ", answer.status.value("ways", json(nullptr)));
            panel("Inventory: ", answer.status.value("inv", json(nullptr)));
        }
        requests(answer);
        std::cout << std::flush;
        report(answer);
        if (answer.requests.restart) {
            std::cout << "[restart]\n";
            show(game_.restart());
        }
    }

    // "[sound: a.ogg]", "[music: theme.ogg]", "[menu: main]".
    static void note(const char* what, const std::string& value)
    {
        std::cout << "[" << what << ": " << markup::visible_text(value) << "]\n";
    }

    // The music stays set from answer to answer: it is noted when it changes.
    // A sound is a request of this answer; its stops are said in words.
    void requests(const Answer& answer)
    {
        if (!answer.ran())
            return;
        if (!answer.sound_heard.empty())
            note("sound", markup::describe_sound(answer.sound_heard, answer.sound_channel));
        if (auto music = music_.take(answer))
            note("music", music->empty() ? "stopped" : *music);
        if (answer.requests.menu)
            note("menu", *answer.requests.menu);
    }

    Game& game_;
    markup::LinkTable links_;
    MusicNews music_;
    bool hinted_ = false;
};

int run_batch(FrontendContext& ctx) { return BatchPlayer(ctx.game).run(); }

const FrontendRegistration registration("batch", run_batch);

} // namespace

} // namespace narvel
