// The batch front-end: stdin is not a terminal and --json is off. The same
// session as the JSON driver, each answer rendered as plain text for a
// person: "> COMMAND", then for a new screen the title, the picture, the
// text and the ways and inventory panels, else just the text. Typing a
// link's number (or two) acts on it as a click would. Sound, music (when it
// changes) and menu requests are noted in brackets; a restart request
// restarts the game.
// Errors, and whatever the runtime prints, go to stderr; at the end of the
// input the game's world is ended, so that its done hooks run.
#include "engine/restartable.hpp"
#include "frontend/frontend.hpp"
#include "render/plain.hpp"

#include <iostream>
#include <unistd.h>

namespace narvel {

namespace {

class BatchPlayer {
public:
    explicit BatchPlayer(Session& session) : game_(session)
    {
        // stdout carries only the answers; what the runtime prints is a log.
        session.engine().host().settings.runtime_output.kind = RuntimeOutput::Kind::process_stderr;
    }

    int run()
    {
        Answer first = game_.session().start();
        show(first);
        if (first.cannot_run) {
            game_.finish();
            return 1;
        }
        // At a terminal (until a terminal player is built in) the prompt
        // comes before the typing; in a log the command is echoed.
        bool interactive = isatty(STDIN_FILENO);
        std::string line;
        while (prompt(interactive), std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!interactive)
                std::cout << "> " << line << "\n";
            auto clicked = links_.command_for(line);
            show(game_.session().command(clicked ? *clicked : line));
        }
        for (const auto& error : game_.finish())
            std::cerr << "error: " << error << std::endl;
        return 0;
    }

private:
    static void prompt(bool interactive)
    {
        if (interactive)
            std::cout << "> " << std::flush;
    }

    std::string plain(const json& value)
    {
        if (!value.is_string())
            return "";
        std::string text = markup::render_plain(value.get<std::string>(), links_);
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

    void show(const Answer& answer)
    {
        bool new_screen = answer.flag.is_boolean() && answer.flag.get<bool>();
        if (new_screen) {
            links_.clear();
            std::string title = plain(answer.status.value("title", json(nullptr)));
            if (!title.empty())
                std::cout << "== " << title << " ==\n";
            json pic = answer.status.value("picture", json(nullptr));
            if (pic.is_string())
                std::cout << "[picture: " << pic.get<std::string>() << "]\n";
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
        for (const auto& warning : answer.warnings)
            std::cerr << "warning: " << warning << "\n";
        if (!answer.errors.empty())
            std::cerr << "error: " << answer.error_text() << std::endl;
        if (answer.status.value("restart", json(nullptr)) == json(true)) {
            std::cout << "[restart]\n";
            show(game_.restart());
        }
    }

    // "[sound: a.ogg]", "[music: theme.ogg]", "[menu: main]".
    static void note(const char* what, const json& value)
    {
        if (value.is_string())
            std::cout << "[" << what << ": " << value.get<std::string>() << "]\n";
    }

    // The music stays set from answer to answer: it is noted when it changes.
    // A sound is a request of this answer; its stops are said in words.
    void requests(const Answer& answer)
    {
        if (!answer.ran())
            return;
        const json& s = answer.status;
        if (!answer.sound_heard.empty()) {
            const json& channel = s["sound"].value("channel", json(-1));
            note("sound", markup::describe_sound(answer.sound_heard, channel.is_number() ? channel.get<int>() : -1));
        }
        const json& music = s.value("music", json(nullptr));
        bool set = music.is_object() && music.value("name", json()).is_string()
            && !(music.value("loop", json()).is_number() && music["loop"].get<double>() == -1);
        std::string now = set ? music["name"].get<std::string>() : "";
        if (now != shown_music_) {
            note("music", now.empty() ? "stopped" : now);
            shown_music_ = now;
        }
        if (s.contains("menu"))
            note("menu", s["menu"]);
    }

    RestartableSession game_;
    markup::LinkTable links_;
    std::string shown_music_;
};

int run_batch(FrontendContext& ctx)
{
    return BatchPlayer(ctx.session).run();
}

const FrontendRegistration registration("batch", run_batch);

} // namespace

} // namespace narvel
