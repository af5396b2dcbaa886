/*
 * Creates and destroys the parts a world owns; their full types are needed here because the header
 * only declares them.
 */
#include "context/world.hpp"

#include "core/input_devices.hpp"
#include "core/sound_mixer.hpp"
#include "core/sprite_store.hpp"

namespace narvel {

WorldContext::WorldContext()
    : sound_(std::make_unique<SoundMixer>())
    , sprites_(std::make_unique<SpriteStore>())
    , devices_(std::make_unique<InputDevices>())
{
}

WorldContext::~WorldContext() = default;

void WorldContext::take_pointer(const InputDevices& before)
{
    // The new world's switches are copied aside first, since the next line overwrites the whole
    // object.
    InputDevices switches = *devices_;
    *devices_ = before;
    devices_->mouse_shown = switches.mouse_shown;
    devices_->mouse_filter = switches.mouse_filter;
    devices_->wait_use = switches.wait_use;
    devices_->grab_events = switches.grab_events;
    devices_->direct = switches.direct;
}

} // namespace narvel
