#include "core/noise.hpp"

#include <cmath>
#include <cstdint>

namespace narvel {

namespace {

// A whole-numbered coordinate as the 32 bits the hash takes: the number
// itself modulo 2^32, for every size a double holds.
uint32_t low_bits(double whole) { return static_cast<uint32_t>(static_cast<int64_t>(std::fmod(whole, 4294967296.0))); }

uint32_t hash(const double* cell, int dims, int axis)
{
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(axis * 0x9E3779B9u);
    for (int i = 0; i < dims; ++i) {
        h ^= low_bits(cell[i]);
        h *= 16777619u;
        h ^= h >> 13;
    }
    h *= 0x85EBCA6Bu;
    h ^= h >> 16;
    return h;
}

// One component of the corner's gradient, in [-1, 1].
double gradient(const double* cell, int dims, int axis)
{
    return static_cast<double>(hash(cell, dims, axis)) / 2147483647.5 - 1.0;
}

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

} // namespace

double gradient_noise(const double* point, int dims)
{
    // The cell stays a double: points beyond the range of int are common
    // enough (milliseconds), and a cast there is undefined.
    double base[4];
    double frac[4];
    for (int i = 0; i < dims; ++i) {
        base[i] = std::floor(point[i]);
        frac[i] = point[i] - base[i];
    }
    double total = 0;
    for (int corner = 0; corner < (1 << dims); ++corner) {
        double cell[4];
        double weight = 1, dot = 0;
        for (int i = 0; i < dims; ++i) {
            int bit = (corner >> i) & 1;
            cell[i] = base[i] + bit;
            weight *= bit ? fade(frac[i]) : 1 - fade(frac[i]);
        }
        for (int i = 0; i < dims; ++i)
            dot += (frac[i] - ((corner >> i) & 1)) * gradient(cell, dims, i);
        total += weight * dot;
    }
    return total;
}

} // namespace narvel
