/*
 * Turns player commands, device events and timer ticks into driver calls and gathers each outcome
 * into an Answer. start() boots the engine and must come first. Commands go straight to the
 * driver; an event or tick may hand back a command text, which then runs the same way. A call that
 * ran a command ends by asking for the status, which also feeds the sound mixer. Errors are
 * collected in the answer, so a failed call still yields one.
 */
#include "engine/session.hpp"

#include "core/input_devices.hpp"
#include "core/sound_mixer.hpp"
#include "engine/status.hpp"

#include <cmath>

namespace narvel {

namespace {

double number_or(const json& v, double fallback)
{
    return v.is_number() ? v.get<double>() : fallback;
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

// If booting fails, the status is shaped from no queries and started_ stays false, so finish()
// will not call a driver that was not loaded.
Answer Session::start()
{
    Answer answer;
    answer.cmd = "look";
    if (auto error = engine_.boot(generation_, main_file_)) {
        answer.errors.push_back(*error);
        answer.status = shape_status({}, engine_.host().timer_interval);
        return answer;
    }
    // Set before the call, so the done hooks run at the end even when "start" itself reports an
    // error.
    started_ = true;
    take_call(answer, engine_.call("start"));
    return answer;
}

Answer Session::command(const std::string& text)
{
    return run_command(text);
}

Answer Session::run_command(const std::string& text)
{
    Answer answer;
    answer.cmd = text;
    take_call(answer, engine_.call("cmd", {text}));
    return answer;
}

// The text and flag a command call gave, its error, then the status after it.
void Session::take_call(Answer& answer, const CallResult& r)
{
    // A failed call carries no values, so text and flag become null. The status is asked for all
    // the same.
    answer.text = r.value(0);
    answer.flag = r.value(1);
    if (r.error)
        answer.errors.push_back(*r.error);
    ask_status(answer);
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
    long long interval = engine_.host().timer_interval;
    // An interval of 0 is reported as null. Unlike the status after a command, this one holds the
    // timer alone.
    answer.status = json{{"timer", interval > 0 ? json(interval) : json(nullptr)}};
    return answer;
}

Answer Session::input(const json& event)
{
    // The devices are updated before the driver sees the event, so game code asking for the
    // pointer during the call gets the new position.
    track_devices(event);
    // The event's elements become separate arguments: ["mouse", true, "left", 10, 20] calls
    // input("mouse", true, "left", 10, 20).
    std::vector<json> args(event.begin(), event.end());
    return run_returned(engine_.call("input", args));
}

Answer Session::tick()
{
    return run_returned(engine_.call("tick"));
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

// Failure of the status call and failures of single queries are both added after the errors
// already in the answer, the latter prefixed with the query's name. The status is shaped either
// way.
void Session::ask_status(Answer& answer)
{
    std::vector<QueryResult> queries;
    CallResult r = engine_.status(queries);
    if (r.error)
        answer.errors.push_back(*r.error);
    for (const auto& q : queries)
        if (q.error)
            answer.errors.push_back(q.name + ": " + *q.error);
    answer.status = shape_status(queries, engine_.host().timer_interval);

    // The mixer keeps its channels in step with what the game asked to play.
    const json& sound = answer.status["sound"];
    // A channel that is not a number becomes -1 and a loop count that is not a number becomes 1,
    // the mixer's own defaults.
    if (sound.is_object() && sound["sound"].is_string())
        engine_.host().sound().play(sound["sound"].get<std::string>(),
                                    static_cast<int>(number_or(sound["channel"], -1)),
                                    static_cast<int>(number_or(sound["loop"], 1)));
}

// Mouse and finger events also move the pointer and fingers the host reports.
void Session::track_devices(const json& event)
{
    if (!event.is_array() || event.empty() || !event[0].is_string())
        return;
    InputDevices& devices = engine_.host().devices();
    const std::string kind = event[0].get<std::string>();
    // Gives null past the end, so a short event fails the type tests below instead of reading out
    // of range.
    auto arg = [&](size_t i) { return i < event.size() ? event[i] : json(nullptr); };
    if (kind == "mouse" && arg(3).is_number() && arg(4).is_number()) {
        devices.mouse_x = arg(3).get<double>();
        devices.mouse_y = arg(4).get<double>();
    } else if (kind == "finger" && arg(2).is_number() && std::fabs(arg(2).get<double>()) < 9.0e18) {
        auto id = static_cast<long long>(arg(2).get<double>());
        // ["finger", true, 7, 10, 20] puts finger 7 down at 10, 20; anything but true in second
        // place lifts it. Coordinates that are not numbers count as 0.
        if (arg(1).is_boolean() && arg(1).get<bool>())
            devices.finger_down(id, Finger{number_or(arg(3), 0), number_or(arg(4), 0), 1.0});
        else
            devices.finger_up(id);
    }
}

} // namespace narvel
