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
    return generation == Generation::vorn3 ? "main3.lua" : "main.lua";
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
    Answer answer = current_->start();
    answer.errors.insert(answer.errors.begin(), old_errors.begin(), old_errors.end());
    return answer;
}

} // namespace narvel
