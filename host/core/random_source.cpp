/*
 * One 64-bit Mersenne Twister feeds both unit and between, so a draw by either moves the other on,
 * and a fixed seed repeats results only for the same calls in the same order.
 */
#include "core/random_source.hpp"

#include <chrono>

namespace narvel {

RandomSource::RandomSource()
    : engine_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              std::random_device{}())
{
}

void RandomSource::fix(uint64_t seed)
{
    engine_.seed(seed);
    fixed_ = true;
}

void RandomSource::reseed(uint64_t seed)
{
    if (!fixed_)
        engine_.seed(seed);
}

double RandomSource::unit()
{
    // 53 random bits: every double in [0, 1) on the grid is equally likely.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

int64_t RandomSource::between(int64_t low, int64_t high)
{
    // uniform_int_distribution has undefined behaviour when low exceeds high.
    if (low > high)
        throw std::invalid_argument("interval is empty");
    std::uniform_int_distribution<int64_t> dist(low, high);
    return dist(engine_);
}

} // namespace narvel
