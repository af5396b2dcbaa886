#include "core/noise.hpp"

#include <cmath>
#include <cstdint>

namespace narvel {

namespace {

uint32_t hash(const int* cell, int dims, int axis)
{
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(axis * 0x9E3779B9u);
    for (int i = 0; i < dims; ++i) {
        h ^= static_cast<uint32_t>(cell[i]);
        h *= 16777619u;
        h ^= h >> 13;
    }
    h *= 0x85EBCA6Bu;
    h ^= h >> 16;
    return h;
}

// One component of the corner's gradient, in [-1, 1].
double gradient(const int* cell, int dims, int axis)
{
    return static_cast<double>(hash(cell, dims, axis)) / 2147483647.5 - 1.0;
}

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

} // namespace

double gradient_noise(const double* point, int dims)
{
    int base[4];
    double frac[4];
    for (int i = 0; i < dims; ++i) {
        base[i] = static_cast<int>(std::floor(point[i]));
        frac[i] = point[i] - base[i];
    }
    double total = 0;
    for (int corner = 0; corner < (1 << dims); ++corner) {
        int cell[4];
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
