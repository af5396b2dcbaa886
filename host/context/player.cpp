/*
 * Measures ticks from construction on a steady clock, so changes of the system time do not affect
 * them.
 */
#include "context/player.hpp"

namespace narvel {

PlayerContext::PlayerContext()
    : started_(std::chrono::steady_clock::now())
{
}

long long PlayerContext::ticks() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - started_).count();
}

} // namespace narvel
