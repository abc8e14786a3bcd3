// A picture in memory: RGBA8 pixels, row 0 at the bottom (texture coordinates start bottom-left).
//
// The pixels may be deferred: a procedural picture is described by the function that paints it,
// and painted the first time anything reads its pixels (a renderer uploading it, a hit test
// reading its alpha). The headless runner never draws, so it never pays for the scenery's pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Math.h"

namespace dh {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    bool readable = true;  // its pixels may be read by game code (hit tests)

    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The pixels, width * height * 4 bytes, painted first if they were deferred.
    const std::vector<std::uint8_t>& rgba() const;
    std::vector<std::uint8_t>& rgba();
    // Leaves the pixels to `paint`, which fills the (empty) buffer when they are first read.
    void DeferPixels(std::function<void(std::vector<std::uint8_t>&)> paint);
    bool pixelsPainted() const;

    Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates u, v in 0 … 1 (clamped at the edges).
    Color GetPixelBilinear(float u, float v) const;

private:
    struct Deferred {
        std::once_flag once;
        std::function<void(std::vector<std::uint8_t>&)> paint;
        bool painted = false;
    };
    void Paint() const;

    mutable std::vector<std::uint8_t> rgba_;
    std::unique_ptr<Deferred> deferred_;
};

}  // namespace dh
