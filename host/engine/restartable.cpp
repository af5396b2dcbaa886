#include "engine/restartable.hpp"

#include "core/input_devices.hpp"
#include "core/sound_mixer.hpp"
#include "core/sprite_store.hpp"

#include <cstdlib>

namespace narvel {

namespace {

int theme_number(const ThemeVars& theme, const char* name, int fallback)
{
    auto v = theme.get(name);
    return v ? std::atoi(v->c_str()) : fallback;
}

} // namespace

const char* main_file_name(Generation generation)
{
    return files_of(generation).main_file;
}

Answer RestartableSession::restart()
{
    HostContext& host = current_->engine().host();
    Generation generation = current_->generation();
    std::vector<std::string> old_errors = current_->finish();
    // The old world goes first, so nothing of it outlives the restart.
    own_.reset();
    engine_.reset();
    host.timer_interval = 0;
    host.busy = false;
    host.sound().free_all();
    host.sprites().free_all();
    // The switches were the old game's; where the pointer and fingers are is
    // the player's, and stays.
    InputDevices& devices = host.devices();
    const InputDevices defaults;
    devices.mouse_shown = defaults.mouse_shown;
    devices.mouse_filter = defaults.mouse_filter;
    devices.wait_use = defaults.wait_use;
    devices.grab_events = defaults.grab_events;
    devices.direct = defaults.direct;
    // The theme is the old game's look: the new one starts from the host's,
    // and the screen takes its size again.
    host.theme = ThemeVars();
    host.sprites().resize_screen(theme_number(host.theme, "scr.w", 800), theme_number(host.theme, "scr.h", 600));
    engine_ = std::make_unique<Engine>(host);
    own_ = std::make_unique<Session>(*engine_, generation, main_file_name(generation));
    current_ = own_.get();
    current_->keep_history(&history_);
    Answer answer = current_->start();
    answer.errors.insert(answer.errors.begin(), old_errors.begin(), old_errors.end());
    return answer;
}

namespace {

// What a world changes of the host while it boots, given back when a reload
// fails: the running game goes on with it.
struct HostState {
    ThemeVars theme;
    long long timer_interval;
    bool busy;
    InputDevices devices;

    explicit HostState(HostContext& host)
        : theme(host.theme)
        , timer_interval(host.timer_interval)
        , busy(host.busy)
        , devices(host.devices())
    {
    }

    void give_back(HostContext& host) const
    {
        host.theme = theme;
        host.timer_interval = timer_interval;
        host.busy = busy;
        host.devices() = devices;
    }
};

Answer not_reloaded(const std::string& why)
{
    Answer answer;
    answer.errors.push_back("the game was not reloaded: " + why);
    return answer;
}

} // namespace

Answer RestartableSession::reload()
{
    HostContext& host = current_->engine().host();
    Generation generation = current_->generation();
    std::string why;
    auto state = History::state_text(*current_, why);
    if (!state)
        return not_reloaded("its state cannot be kept: " + why);
    const HostState before(host);
    auto engine = std::make_unique<Engine>(host);
    auto session = std::make_unique<Session>(*engine, generation, main_file_name(generation));
    Answer first = session->start();
    std::optional<std::string> error;
    if (!first.errors.empty())
        error = first.error_text();
    else
        error = History::load_state(*session, *state, "=(reloaded game)");
    Answer answer;
    if (!error) {
        answer = session->command("look");
        if (!answer.errors.empty())
            error = answer.error_text();
    }
    if (error) {
        // The new world goes before the host is given back to the old one.
        session.reset();
        engine.reset();
        before.give_back(host);
        return not_reloaded(*error);
    }
    // The old world is dropped without its done hooks: they would stop the
    // timer, sounds and the rest the new world has set up by now.
    current_->keep_history(nullptr);
    own_ = std::move(session);
    engine_ = std::move(engine);
    current_ = own_.get();
    current_->keep_history(&history_);
    history_.reloaded(*current_, answer);
    return answer;
}

} // namespace narvel
