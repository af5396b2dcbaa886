#include "engine/restartable.hpp"

#include "core/sound_mixer.hpp"
#include "core/sprite_store.hpp"

namespace narvel {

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
    engine_ = std::make_unique<Engine>(host);
    own_ = std::make_unique<Session>(*engine_, generation, main_file_name(generation));
    current_ = own_.get();
    Answer answer = current_->start();
    answer.errors.insert(answer.errors.begin(), old_errors.begin(), old_errors.end());
    return answer;
}

} // namespace narvel
