// Seeded value noise for procedural textures and shapes: the same seed and point always give the
// same value, on every machine (integer hashing, no library random numbers).
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/runtime/Math.h"

namespace dh::internal {

inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A value in [0, 1] for a lattice point.
inline float Lattice(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
    std::uint32_t h = Hash(seed ^ 0x9E3779B9U);
    h = Hash(h ^ static_cast<std::uint32_t>(x));
    h = Hash(h ^ static_cast<std::uint32_t>(y));
    h = Hash(h ^ static_cast<std::uint32_t>(z));
    return static_cast<float>(h >> 8) / static_cast<float>(0xFFFFFF);
}

inline float Smooth(float t) { return t * t * (3 - 2 * t); }

inline std::int32_t Wrap(std::int32_t v, std::int32_t period) {
    if (period <= 0) return v;
    const std::int32_t r = v % period;
    return r < 0 ? r + period : r;
}

// 2D value noise in [0, 1]; with periods > 0 it repeats every period cells (a tiling texture).
inline float ValueNoise2(float x, float y, std::uint32_t seed, std::int32_t periodX = 0, std::int32_t periodY = 0) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    auto at = [&](std::int32_t i, std::int32_t j) { return Lattice(Wrap(i, periodX), Wrap(j, periodY), 0, seed); };
    const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

// 3D value noise in [0, 1].
inline float ValueNoise3(Vec3 p, std::uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy), iz = static_cast<std::int32_t>(fz);
    const float tx = Smooth(p.x - fx), ty = Smooth(p.y - fy), tz = Smooth(p.z - fz);
    float plane[2];
    for (int k = 0; k < 2; ++k) {
        auto at = [&](int i, int j) { return Lattice(ix + i, iy + j, iz + k, seed); };
        const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
        const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
        plane[k] = a + (b - a) * ty;
    }
    return plane[0] + (plane[1] - plane[0]) * tz;
}

}  // namespace dh::internal
