// "narvel test GAME_DIR SCRIPT...": plays each script from the start of the
// game with a fixed seed, in a save folder of its own, and checks the
// answers. Commands are typed as in batch mode: link numbers and the names
// the screen shows work, "save NAME" and "load NAME" use the save folder,
// and "/undo [N]", "/reload" and "/restart" do what they do for a player.
#include "app/walkthrough.hpp"

#include "app/app.hpp"
#include "app/subcommands.hpp"
#include "render/plain.hpp"
#include "terminal/saves.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace narvel::walkthrough {

namespace {

std::string trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The words a check line may begin with. A new kind needs an entry here and a case in failures().
const std::vector<std::pair<std::string, Check::Kind>>& check_words()
{
    static const std::vector<std::pair<std::string, Check::Kind>> words = {
        {"contains", Check::Kind::contains}, {"lacks", Check::Kind::lacks},         {"matches", Check::Kind::matches},
        {"title", Check::Kind::title},       {"inventory", Check::Kind::inventory},
    };
    return words;
}

// "a |b|  c" as "a | b | c": the inventory as the checks compare it.
std::string entries(const std::string& text)
{
    std::string out;
    std::string entry;
    // Blank entries are dropped, so "a||b" gives "a | b" and an empty inventory gives an empty
    // string.
    auto flush = [&] {
        std::string t = trimmed(entry);
        if (!t.empty())
            out += (out.empty() ? "" : " | ") + t;
        entry.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == '|')
            flush();
        else
            entry.push_back(c);
    }
    // The last entry has no separator after it to flush it.
    flush();
    return out;
}

// A panel the game did not set arrives as null and reads as empty text.
std::string plain(const json& value)
{
    return value.is_string() ? markup::plain_text(markup::parse(value.get<std::string>())) : "";
}

std::string indented(const std::string& text)
{
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        out += "    " + line + "\n";
    return out.empty() ? "    (no text)\n" : out;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The word must be followed by a blank: "save x" matches, but "saved" and a bare "save" do not and
// go to the game as ordinary commands.
bool starts_with_word(const std::string& line, const std::string& word)
{
    return line.size() > word.size() && line.compare(0, word.size(), word) == 0 &&
           (line[word.size()] == ' ' || line[word.size()] == '\t');
}

} // namespace

// Any earlier content of `script` is replaced. After a fault it holds only the steps read up to
// that line.
std::optional<std::string> parse(const std::string& name, std::istream& in, Script& script)
{
    script.name = name;
    // The opening screen's step exists from the start, so steps.back() is valid even for a check
    // that comes before the first command.
    script.steps.assign(1, Step{});
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#')
            continue;
        if (t[0] == '>') {
            // A bare ">" becomes a step with an empty command. Its line number, never 0, tells it
            // from the opening screen.
            script.steps.push_back(Step{trimmed(t.substr(1)), number, {}});
            continue;
        }
        // Only the first colon splits, so "contains: Note: wet" looks for "Note: wet".
        size_t colon = t.find(':');
        std::string word = colon == std::string::npos ? t : trimmed(t.substr(0, colon));
        auto known =
            std::find_if(check_words().begin(), check_words().end(), [&](const auto& w) { return w.first == word; });
        // The colon is tested separately because "title" alone would be found among the words.
        if (colon == std::string::npos || known == check_words().end())
            return name + ":" + std::to_string(number) + ": not a command (> ...) nor a check (contains:, lacks:, " +
                   "matches:, title:, inventory:): " + t;
        Check check{known->second, trimmed(t.substr(colon + 1)), {}, number};
        if (check.kind == Check::Kind::matches) {
            try {
                // Compiled while reading, so that a bad pattern is reported with its line before
                // any game starts. With multiline, ^ and $ match at each line of the text.
                check.pattern = std::regex(check.value, std::regex::ECMAScript | std::regex::multiline);
            } catch (const std::regex_error& e) {
                return name + ":" + std::to_string(number) + ": not a regular expression: " + check.value + " (" +
                       e.what() + ")";
            }
        }
        script.steps.back().checks.push_back(std::move(check));
    }
    return std::nullopt;
}

// Each message ends in a line break, by itself or through indented(), because the caller prints it
// without adding one. An empty value makes `contains` pass and `lacks` fail whatever the text is.
std::vector<Failure> failures(const Step& step, const Seen& seen)
{
    std::vector<Failure> out;
    for (const Check& c : step.checks) {
        std::string why;
        switch (c.kind) {
        case Check::Kind::contains:
            if (seen.text.find(c.value) == std::string::npos)
                why = "the text does not contain " + quoted(c.value) + "; it was:\n" + indented(seen.text);
            break;
        case Check::Kind::lacks:
            if (seen.text.find(c.value) != std::string::npos)
                why = "the text contains " + quoted(c.value) + ", which it must not; it was:\n" + indented(seen.text);
            break;
        case Check::Kind::matches:
            if (!std::regex_search(seen.text, c.pattern))
                why = "no line of the text matches /" + c.value + "/; it was:\n" + indented(seen.text);
            break;
        case Check::Kind::title:
            if (seen.title != c.value)
                why = "the title is " + quoted(seen.title) + ", not " + quoted(c.value) + "\n";
            break;
        case Check::Kind::inventory:
            // Both sides have gone through entries(), so "key|lamp" in a script equals "key |
            // lamp". The order of the entries still counts.
            if (seen.inventory != entries(c.value))
                why = "the inventory is " + quoted(seen.inventory) + ", not " + quoted(entries(c.value)) + "\n";
            break;
        }
        if (!why.empty())
            out.push_back(Failure{c.line, why});
    }
    return out;
}

namespace {

// Plays one script once: the counters and the link table start empty with the object. It holds
// references to the game, the script and the stream, which must outlive it.
class Player {
public:
    Player(Game& game, const Script& script, std::ostream& out)
        : game_(game)
        , script_(script)
        , out_(out)
        , legacy_(game.session().generation() == Generation::vorn2)
    {
    }

    int play(bool first)
    {
        for (size_t i = 0; i < script_.steps.size(); ++i) {
            const Step& step = script_.steps[i];
            // Step 0 has no command to send. The first script starts the session and later ones
            // restart the same game.
            std::optional<Answer> answer = i == 0 ? (first ? game_.session().start() : game_.restart()) : run(step);
            // Where run() and host_command() themselves answer nothing, they have already recorded
            // a failure; the step's checks are then neither made nor counted.
            if (!answer)
                continue;
            // An error counts as a failure of its own and the checks still follow, so one step can
            // add several failures.
            if (!answer->errors.empty())
                fail(step, step.line, "the game raised an error: " + answer->error_text() + "\n");
            // The opening screen and the answers to "/" commands count as whole new screens,
            // whatever their flag says.
            Seen seen = see(*answer, i == 0 || (!step.command.empty() && step.command[0] == '/'));
            for (const Failure& f : failures(step, seen))
                fail(step, f.line, f.message);
            checks_ += static_cast<int>(step.checks.size());
        }
        // The opening screen is a step but not a command.
        int commands = static_cast<int>(script_.steps.size()) - 1;
        if (failed_ == 0)
            out_ << script_.name << ": passed (" << commands << " commands, " << checks_ << " checks)\n";
        else
            out_ << script_.name << ": " << failed_ << " failed (" << commands << " commands, " << checks_
                 << " checks)\n";
        return failed_;
    }

private:
    void fail(const Step& step, int line, const std::string& why)
    {
        ++failed_;
        out_ << script_.name << ":" << line << ": "
             << (step.command.empty() && step.line == 0 ? "at the opening screen" : "after " + quoted(step.command))
             << ": " << why;
    }

    // Sorts a command into one of three ways: "/" commands go to the host, save and load get a
    // path in the test's save folder, and the rest passes through the link table.
    std::optional<Answer> run(const Step& step)
    {
        const std::string& c = step.command;
        if (!c.empty() && c[0] == '/')
            return host_command(step);
        if (starts_with_word(c, "save") || starts_with_word(c, "load")) {
            std::string name = trimmed(c.substr(4));
            if (std::string problem = terminal::slot_problem(name); !problem.empty()) {
                fail(step, step.line, problem + "\n");
                return std::nullopt;
            }
            // The game receives the slot's full path in place of the name, which slot_problem()
            // has accepted by now.
            return game_.session().command(c.substr(0, 4) + " " +
                                           terminal::slot_path(game_.player().folders.save, name));
        }
        // A typed link number or name may stand for another command; if the table offers none, the
        // text goes out as written. The links come from the answers that see() has read so far, so
        // steps must run in order.
        markup::TypedLinks typed = links_.read(c, legacy_);
        if (!typed.problem.empty()) {
            fail(step, step.line, "the command cannot be sent: " + typed.problem + "\n");
            return std::nullopt;
        }
        return game_.session().command(typed.command ? *typed.command : c);
    }

    std::optional<Answer> host_command(const Step& step)
    {
        // For "/undo 3" the blank is at 5, so four characters, "undo", are taken and the argument
        // is "3". Without a blank, npos - 1 is still longer than the text and takes the rest.
        std::string name = step.command.substr(1, step.command.find_first_of(" \t") - 1);
        std::string argument = trimmed(step.command.substr(1 + name.size()));
        if (name == "undo") {
            long long steps = argument.empty() ? 1 : std::atoll(argument.c_str());
            return game_.undo(steps);
        }
        // With an extra word, as in "/reload now", neither this nor the restart below applies, and
        // the step fails as an unknown command.
        if (name == "reload" && argument.empty())
            return game_.reload();
        if (name == "restart" && argument.empty())
            return game_.restart();
        fail(step, step.line, "there is no command " + quoted(step.command) + " (/undo [N], /reload, /restart)\n");
        return std::nullopt;
    }

    // The links are numbered as batch mode numbers them, so that a script
    // types what a player in batch mode types.
    Seen see(const Answer& answer, bool whole)
    {
        // A new screen starts the link table afresh. Otherwise the earlier links stay and only
        // those of the text are added.
        bool new_screen = whole || (answer.flag.is_boolean() && answer.flag.get<bool>());
        if (new_screen)
            links_.clear();
        json ways = answer.status.value("ways", json(nullptr));
        json inv = answer.status.value("inv", json(nullptr));
        // render_plain() is called for the links it enters in links_; its text is dropped. The
        // order text, ways, inventory decides the numbering. The address comparison picks out the
        // text, the one part read when the screen is not new.
        for (const json* v : {&answer.text, static_cast<const json*>(&ways), static_cast<const json*>(&inv)})
            if (v->is_string() && (new_screen || v == &answer.text))
                markup::render_plain(v->get<std::string>(), links_);
        Seen seen;
        seen.text = plain(answer.text);
        seen.title = trimmed(plain(answer.status.value("title", json(nullptr))));
        seen.inventory = entries(plain(inv));
        return seen;
    }

    Game& game_;
    const Script& script_;
    std::ostream& out_;
    bool legacy_;
    markup::LinkTable links_;
    int failed_ = 0;
    int checks_ = 0;
};

} // namespace

// `first` must be true for the first script played on a game and false afterwards, as it chooses
// between starting and restarting.
int play(Game& game, bool first, const Script& script, std::ostream& out)
{
    return Player(game, script, out).play(first);
}

namespace {

constexpr int exit_usage = 2;

// Exits with 0 when all scripts pass, 1 when a check or step fails, and 2 for bad arguments,
// unreadable or faulty scripts, or a save folder that cannot be made.
int run_tests(int argc, char** argv)
{
    CLI::App app{"narvel test: plays walkthrough scripts against a game and checks the answers "
                 "(the script format is in docs/tools.md)"};
    app.name("narvel test");
    Options o;
    std::vector<std::string> script_files;
    unsigned long long seed = 1;
    app.add_option("GAME_DIR", o.game_dir, "folder of the game")->required();
    app.add_option("SCRIPT", script_files, "walkthrough scripts, each played from the start")->required();
    bool verbose = false;
    app.add_option("--seed", seed, "the seed of the random numbers, the same for each script (default 1)");
    app.add_flag("--verbose", verbose, "show what the game and the runtime print (on stderr)");
    app.add_option("--lang", o.lang, "language code for the game (default en)");
    app.add_option("--vorn", o.vorn_dir, "folder of the Lua runtime (default: found beside narvel)")
        ->envname("NARVEL_VORN");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "narvel test: " << e.what() << "\nRun 'narvel test --help' for the options.\n";
        return exit_usage;
    }
    o.seed = seed;
    if (o.lang.empty())
        o.lang = "en";
    // All scripts are read before the game starts, so a fault in the last one stops the run before
    // anything is played.
    std::vector<Script> scripts(script_files.size());
    for (size_t i = 0; i < script_files.size(); ++i) {
        std::ifstream in(script_files[i]);
        if (!in) {
            std::cerr << "narvel test: cannot read " << script_files[i] << "\n";
            return exit_usage;
        }
        if (auto fault = parse(script_files[i], in, scripts[i])) {
            std::cerr << "narvel test: " << *fault << "\n";
            return exit_usage;
        }
    }
    // A save folder of its own: a test never touches a player's saves.
    std::error_code ec;
    std::filesystem::path saves = std::filesystem::temp_directory_path(ec) / "narvel-test-XXXXXX";
    std::string folder = saves.string();
    // mkdtemp() replaces the X's in the string itself, so `folder` must be writable and holds the
    // real name afterwards.
    if (ec || !mkdtemp(folder.data())) {
        std::cerr << "narvel test: cannot make a save folder for the test\n";
        return exit_usage;
    }
    o.savedir = folder;
    int code = with_game(o, [&](Game& game) {
        // What the game prints is no answer: it goes to stderr when asked.
        PlayerContext& host = game.player();
        // Both fields are set before the first script starts the session; the file name matters
        // only for Kind::file.
        host.settings.runtime_output.kind = verbose ? RuntimeOutput::Kind::process_stderr : RuntimeOutput::Kind::file;
        host.settings.runtime_output.file = "/dev/null";
        int failed = 0;
        for (size_t i = 0; i < scripts.size(); ++i) {
            // every script meets the same random numbers
            host.random.fix(seed);
            failed += play(game, i == 0, scripts[i], std::cout);
        }
        // The count is not returned itself: an exit status keeps only eight bits, so 256 failures
        // would look like success.
        return failed > 0 ? 1 : 0;
    });
    // Runs after with_game() has returned. An error in the removal is ignored and does not change
    // the exit code.
    std::filesystem::remove_all(folder, ec);
    return code;
}

// Constructed during static initialisation, which is how "test" becomes known to
// find_subcommand().
const SubcommandRegistration registration("test", run_tests);

} // namespace

} // namespace narvel::walkthrough
