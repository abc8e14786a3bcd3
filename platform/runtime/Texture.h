// A picture in memory: RGBA8 pixels, row 0 at the bottom (texture coordinates start bottom-left).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Math.h"

namespace dh {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    bool readable = true;            // its pixels may be read by game code (hit tests)

    Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates u, v in 0 … 1 (clamped at the edges).
    Color GetPixelBilinear(float u, float v) const;
};

}  // namespace dh
