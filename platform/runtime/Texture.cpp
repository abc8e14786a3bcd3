// Pixel reads of in-memory textures, and deferred painting.
#include "platform/runtime/Texture.h"

#include <algorithm>
#include <cmath>

namespace dh {

void Texture::DeferPixels(std::function<void(std::vector<std::uint8_t>&)> paint) {
    rgba_.clear();
    // A once_flag cannot be reset, so each deferral gets a fresh record; that lets a texture
    // already painted be deferred again.
    deferred_ = std::make_unique<Deferred>();
    deferred_->paint = std::move(paint);
}

void Texture::Paint() const {
    if (!deferred_) return;
    // Once, even if two threads read at the same moment; the painter goes with its captures.
    std::call_once(deferred_->once, [this] {
        // The painter must write only to the buffer it is handed: calling rgba() on this texture
        // from inside it would re-enter the same call_once.
        auto paint = std::move(deferred_->paint);
        deferred_->paint = nullptr;
        if (paint) paint(rgba_);
        deferred_->painted = true;
    });
}

bool Texture::pixelsPainted() const {
    return !deferred_ || deferred_->painted;
}

const std::vector<std::uint8_t>& Texture::rgba() const {
    Paint();
    return rgba_;
}

std::vector<std::uint8_t>& Texture::rgba() {
    // Painting comes first here too, or a later first read would run the painter over the caller's
    // edits.
    Paint();
    return rgba_;
}

Color Texture::GetPixel(int x, int y) const {
    const std::vector<std::uint8_t>& px = rgba();
    // A buffer shorter than the size promises reads as transparent black instead of past its end.
    if (width <= 0 || height <= 0 || px.size() < static_cast<std::size_t>(width) * height * 4) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (width <= 0 || height <= 0) return {0, 0, 0, 0};
    // Pixel centres lie at half steps: with width 4, u = 0.5 gives 1.5, an equal mix of columns 1
    // and 2.
    float fx = Clamp01(u) * width - 0.5f;
    float fy = Clamp01(v) * height - 0.5f;
    // At u = 0, fx is -0.5 and floor gives -1, which GetPixel clamps to column 0; truncating to 0
    // would make tx negative.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
    Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    return mix(mix(c00, c10, tx), mix(c01, c11, tx), ty);
}

}  // namespace dh
