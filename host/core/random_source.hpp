// The host's random numbers. With a fixed seed (--seed) the sequence is
// repeatable and later re-seeding by the game is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>

namespace narvel {

class RandomSource {
public:
    RandomSource();

    // Fixes the sequence for the whole run; reseed() is ignored afterwards.
    void fix(uint64_t seed);
    void reseed(uint64_t seed);
    bool fixed() const { return fixed_; }

    double unit();                              // [0, 1)
    int64_t between(int64_t low, int64_t high); // [low, high]; throws on low > high

private:
    std::mt19937_64 engine_;
    bool fixed_ = false;
};

} // namespace narvel
