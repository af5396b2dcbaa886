#include "engine/session.hpp"

#include "core/input_devices.hpp"
#include "core/sound_mixer.hpp"
#include "core/sound_text.hpp"
#include "engine/history.hpp"
#include "engine/status.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include <sys/stat.h>

namespace narvel {

namespace {

// The entry of the status that holds the warnings, not a field of it.
constexpr std::string_view warnings_query = "take_warnings";

double number_or(const json& v, double fallback) { return v.is_number() ? v.get<double>() : fallback; }

// The file name of a "save" command, or nothing for any other command.
std::optional<std::string> saved_file(const std::string& text)
{
    if (text.size() < 6 || text.compare(0, 4, "save") != 0 || (text[4] != ' ' && text[4] != '\t'))
        return std::nullopt;
    size_t name = text.find_first_not_of(" \t", 4);
    if (name == std::string::npos)
        return std::nullopt;
    return text.substr(name);
}

// What tells a file written anew: saves replace their file by a renamed
// temporary one, so the inode changes even within one clock tick.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    long long modified_ns = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true, st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

} // namespace

std::string Answer::error_text() const
{
    std::string out;
    for (const auto& e : errors)
        out += (out.empty() ? "" : "\n") + e;
    return out;
}

Session::Session(Engine& engine, Generation generation, std::string main_file)
    : engine_(engine)
    , generation_(generation)
    , main_file_(std::move(main_file))
{
}

Answer Session::start()
{
    Answer answer;
    answer.cmd = "look";
    if (auto error = engine_.boot(generation_, main_file_)) {
        answer.errors.push_back(*error);
        answer.status = shape_status({}, engine_.world().timer_interval);
        return answer;
    }
    started_ = true;
    CallResult compiled = engine_.call("compile_main");
    answer.cannot_run = compiled.error.has_value();
    // Started all the same: the runtime reports the fault as it always has,
    // and the terminal player leaves the author at the screen.
    take_call(answer, engine_.call("start"));
    if (history_)
        history_->started(*this, answer);
    return answer;
}

Answer Session::command(const std::string& text)
{
    Answer answer = run_command(text);
    if (history_)
        history_->stepped(*this, answer);
    return answer;
}

Answer Session::run_command(const std::string& text)
{
    Answer answer;
    answer.cmd = text;
    auto file = saved_file(text);
    FileStamp before = file ? stamp_of(*file) : FileStamp{};
    take_call(answer, engine_.call("cmd", {text}));
    // A save that could not write its file answers no text, as does a game
    // whose last screen is empty: the file tells, and the player must hear
    // that nothing was saved.
    if (file && answer.errors.empty()) {
        FileStamp after = stamp_of(*file);
        if (!after.exists || after == before)
            answer.errors.insert(answer.errors.begin(), "the game was not saved: " + *file + " could not be written");
    }
    return answer;
}

// The text and flag a command call gave, its error, then the status after it.
void Session::take_call(Answer& answer, CallResult&& r)
{
    if (!r.values.empty())
        answer.text = std::move(r.values[0]);
    if (r.values.size() > 1)
        answer.flag = std::move(r.values[1]);
    if (r.error)
        answer.errors.push_back(std::move(*r.error));
    ask_status(answer);
    take_warnings(answer);
}

// The warnings the last status brought, one a line.
void Session::take_warnings(Answer& answer)
{
    for (auto& warning : warnings_)
        answer.warnings.push_back(std::move(warning));
    warnings_.clear();
}

void Session::keep_warnings(const json& taken)
{
    if (!taken.is_string())
        return;
    const std::string& text = taken.get_ref<const std::string&>();
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            warnings_.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Runs the command text that an event or a tick produced, if it gave one.
Answer Session::run_returned(const CallResult& produced)
{
    json command = produced.value(0);
    if (!produced.error && command.is_string())
        return run_command(command.get<std::string>());
    Answer answer;
    if (produced.error)
        answer.errors.push_back(*produced.error);
    // Nothing ran, so nothing to ask; only the host's own timer is reported.
    long long interval = engine_.world().timer_interval;
    answer.status = json{{"timer", interval > 0 ? json(interval) : json(nullptr)}};
    return answer;
}

Answer Session::input(const json& event)
{
    track_devices(event);
    std::vector<json> args(event.begin(), event.end());
    Answer answer = run_returned(engine_.call("input", args));
    if (history_)
        history_->stepped(*this, answer);
    return answer;
}

Answer Session::tick()
{
    Answer answer = run_returned(engine_.call("tick"));
    if (history_)
        history_->ticked(*this, answer);
    return answer;
}

CallResult Session::query(const std::string& name, const std::vector<json>& args)
{
    // The query's name goes first, followed by its own arguments.
    std::vector<json> call_args{name};
    call_args.insert(call_args.end(), args.begin(), args.end());
    return engine_.call("query", call_args);
}

std::vector<std::string> Session::finish()
{
    std::vector<std::string> errors;
    if (!started_ || finished_)
        return errors;
    // Set before the call, so a second finish() does not run the hooks again, even if they failed
    // the first time.
    finished_ = true;
    CallResult r = engine_.call("done");
    if (r.error)
        errors.push_back(*r.error);
    return errors;
}

void Session::ask_status(Answer& answer)
{
    std::vector<QueryResult>& queries = queries_;
    queries.clear();
    CallResult r = engine_.status(queries);
    if (r.error)
        answer.errors.push_back(*r.error);
    // The warnings come with the status; a command's answer takes them
    // (take_warnings), whoever asked the status.
    for (const auto& q : queries) {
        if (q.name == warnings_query) {
            if (!q.error && !q.values.empty())
                keep_warnings(q.values[0]);
        } else if (q.error) {
            answer.errors.push_back(q.name + ": " + *q.error);
        }
    }
    answer.status = shape_status(queries, engine_.world().timer_interval);
    answer.music = playing_music(answer.status);
    answer.requests = requests_of(answer.status);

    // The mixer keeps its channels in step with what the game asked to play.
    const json& sound = answer.status["sound"];
    if (sound.is_object() && sound["sound"].is_string()) {
        const std::string& text = sound["sound"].get_ref<const std::string&>();
        int channel = static_cast<int>(number_or(sound["channel"], -1));
        answer.sound_heard = audible_part(text, channel);
        answer.sound_channel = channel;
        engine_.world().sound().play(text, channel, static_cast<int>(number_or(sound["loop"], 1)));
    }
}

std::string playing_music(const json& status)
{
    const json& music = status.value("music", json());
    if (!music.is_object() || !music.value("name", json()).is_string())
        return "";
    const json& loop = music.value("loop", json());
    if (loop.is_number() && loop.get<double>() == -1)
        return "";
    return music["name"].get<std::string>();
}

namespace {

// A slot given as a name or a number.
std::string slot_text(const json& slot)
{
    if (slot.is_string())
        return slot.get<std::string>();
    if (slot.is_number_integer())
        return std::to_string(slot.get<long long>());
    if (slot.is_number())
        return std::to_string(static_cast<long long>(slot.get<double>()));
    return "";
}

} // namespace

Requests requests_of(const json& status)
{
    Requests r;
    const json& menu = status.value("menu", json());
    if (menu.is_string())
        r.menu = menu.get<std::string>();
    const json& restart = status.value("restart", json());
    r.restart = restart.is_boolean() && restart.get<bool>();
    const json& autosave = status.value("autosave", json());
    if (autosave.is_object())
        r.autosave = slot_text(autosave.value("slot", json()));
    return r;
}

std::optional<std::string> MusicNews::take(const Answer& answer)
{
    if (!answer.music || *answer.music == told_)
        return std::nullopt;
    told_ = *answer.music;
    return told_;
}

// The commands of a sound text a player can hear: every sound, and the stops
// that follow some sound. The runtime stops every channel whenever a world
// ends (a load, a restart, a switch of game file); in a game that played
// nothing since, that stop is no news.
std::string Session::audible_part(const std::string& text, int channel)
{
    std::string out;
    for (const SoundCommand& command : parse_sound_text(text, channel)) {
        bool news = !command.sound.empty() || sound_since_stop_;
        if (!command.sound.empty())
            sound_since_stop_ = true;
        else if (command.channel < 0)
            sound_since_stop_ = false;
        if (news)
            out += (out.empty() ? "" : ";") + command.text;
    }
    return out;
}

// Mouse and finger events also move the pointer and fingers the host reports.
void Session::track_devices(const json& event)
{
    if (!event.is_array() || event.empty() || !event[0].is_string())
        return;
    InputDevices& devices = engine_.world().devices();
    const std::string kind = event[0].get<std::string>();
    auto arg = [&](size_t i) { return i < event.size() ? event[i] : json(nullptr); };
    if (kind == "mouse" && arg(3).is_number() && arg(4).is_number()) {
        devices.mouse_x = arg(3).get<double>();
        devices.mouse_y = arg(4).get<double>();
    } else if (kind == "finger" && arg(2).is_number() && std::fabs(arg(2).get<double>()) < 9.0e18) {
        auto id = static_cast<long long>(arg(2).get<double>());
        if (arg(1).is_boolean() && arg(1).get<bool>())
            devices.finger_down(id, Finger{number_or(arg(3), 0), number_or(arg(4), 0), 1.0});
        else
            devices.finger_up(id);
    }
}

} // namespace narvel
