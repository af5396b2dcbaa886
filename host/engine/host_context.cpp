/*
 * Sets up the mixer, sprite store and input devices of one host and measures time from its
 * creation.
 */
#include "engine/host_context.hpp"

#include "core/input_devices.hpp"
#include "core/sound_mixer.hpp"
#include "core/sprite_store.hpp"

namespace narvel {

HostContext::HostContext()
    : started_(std::chrono::steady_clock::now())
    , sound_(std::make_unique<SoundMixer>())
    , sprites_(std::make_unique<SpriteStore>())
    , devices_(std::make_unique<InputDevices>())
{
}

// Defined here because unique_ptr needs the complete types to delete them.
HostContext::~HostContext() = default;

long long HostContext::ticks() const
{
    using namespace std::chrono;
    // The steady clock ignores changes to the system time.
    return duration_cast<milliseconds>(steady_clock::now() - started_).count();
}

} // namespace narvel
