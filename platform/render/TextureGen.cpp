// The texture generators: each is a colour function handed to FromFunction.
#include "platform/render/TextureGen.h"

#include <algorithm>
#include <cmath>

#include "platform/render/internal/Noise.h"
#include "platform/runtime/Log.h"

namespace dh::TextureGen {
namespace {
// Paints textures from colour functions of (u, v). The pattern builders prepare their parameters,
// wrap them in a lambda and pass it to FromFunction, directly or through another builder.
// FromFunction fixes the size and name at once but leaves the painting to a deferred callback, so
// the lambdas must hold values rather than references to the caller's data. Paint maps a scheme
// onto these same builders.
constexpr int kMaxSize = 4096;

// Clamping comes first so that the cast can't wrap; 0.5 becomes 127.5, which rounds to 128.
std::uint8_t Byte(float c) { return static_cast<std::uint8_t>(std::lround(Clamp01(c) * 255.0f)); }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Using floor keeps the result from going negative: −0.25 gives 0.75.
float Frac(float x) { return x - std::floor(x); }

int HeldSize(int n, const std::string& name) {
    if (n >= 1 && n <= kMaxSize) return n;
    LogError("TextureGen: size ", n, " of '", name, "' is held to 1 … ", kMaxSize);
    return std::clamp(n, 1, kMaxSize);
}
}  // namespace

TexturePtr FromFunction(int width, int height, const std::function<Color(float, float)>& fn, std::string name) {
    auto t = std::make_shared<Texture>();
    t->width = HeldSize(width, name);
    t->height = HeldSize(height, name);
    // Moved only after both HeldSize calls, which put the name in their messages.
    t->name = std::move(name);
    const int w = t->width, h = t->height;
    // Runs later, so it takes its own copies of the held size and the function.
    t->DeferPixels([w, h, fn](std::vector<std::uint8_t>& rgba) {
        rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (int y = 0; y < h; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            for (int x = 0; x < w; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
                // An empty function would throw when called, so it paints the default colour
                // instead.
                const Color c = fn ? fn(u, v) : Color{};
                // Rows are packed with four bytes a pixel: in a picture 4 wide, pixel (1, 2)
                // starts at byte (2 · 4 + 1) · 4 = 36.
                std::uint8_t* p =
                    &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
                p[0] = Byte(c.r);
                p[1] = Byte(c.g);
                p[2] = Byte(c.b);
                p[3] = Byte(c.a);
            }
        }
    });
    return t;
}

TexturePtr Solid(int width, int height, Color c, std::string name) {
    return FromFunction(width, height, [c](float, float) { return c; }, std::move(name));
}

TexturePtr Stripes(int width, int height, Color a, Color b, int count, StripeDirection direction, float share,
                   std::string name) {
    const float n = static_cast<float>(std::max(count, 1));
    return FromFunction(
        width, height,
        [=](float u, float v) {
            const float along = direction == StripeDirection::Vertical ? u : v;
            // With count 3 and share 0.5, along = 0.25 gives Frac(0.75) = 0.75, hence b. A share
            // of 0 or less leaves only b, 1 or more only a.
            return Frac(along * n) < share ? a : b;
        },
        std::move(name));
}

TexturePtr Checker(int width, int height, Color a, Color b, int cellsX, int cellsY, std::string name) {
    const float cx = static_cast<float>(std::max(cellsX, 1)), cy = static_cast<float>(std::max(cellsY, 1));
    return FromFunction(
        width, height,
        [=](float u, float v) {
            // Neighbouring cells differ by one in this sum, so the colours alternate. With 2 × 2
            // cells, (0.75, 0.25) gives 1 + 0, which is odd, hence b.
            const auto i = static_cast<int>(std::floor(u * cx)) + static_cast<int>(std::floor(v * cy));
            return i % 2 == 0 ? a : b;
        },
        std::move(name));
}

namespace {
// Octaves of tiling value noise, normalised to 0 … 1.
float Fractal(float u, float v, std::uint32_t seed, int cells, int octaves) {
    float sum = 0, amplitude = 1, total = 0;
    int period = std::max(cells, 1);
    for (int o = 0; o < std::max(octaves, 1); ++o) {
        const float p = static_cast<float>(period);
        // The period passed in equals the scale of the coordinates, so each octave repeats over
        // exactly one picture; changing one without the other would show a seam. The seed shifts
        // per octave so that they don't share one lattice.
        sum += amplitude * internal::ValueNoise2(u * p, v * p, seed + static_cast<std::uint32_t>(o) * 101u, period, period);
        total += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    // Divides by the weights used: three octaves weigh 1 + 0.5 + 0.25 = 1.75.
    return sum / total;
}
}  // namespace

TexturePtr Noise(int width, int height, Color a, Color b, std::uint32_t seed, int cells, int octaves, std::string name) {
    return FromFunction(
        width, height, [=](float u, float v) { return Mix(a, b, Fractal(u, v, seed, cells, octaves)); },
        std::move(name));
}

TexturePtr RadialGradient(int width, int height, Color inner, Color outer, Vec2 centre, float radius,
                          std::string name) {
    // Keeps the division below away from zero; a tiny or negative radius gives outer almost
    // everywhere.
    const float r = radius > 1e-6f ? radius : 1e-6f;
    return FromFunction(
        width, height,
        [=](float u, float v) {
            const float d = std::sqrt((u - centre.x) * (u - centre.x) + (v - centre.y) * (v - centre.y));
            return Mix(inner, outer, Clamp01(d / r));
        },
        std::move(name));
}

TexturePtr Paint(const PaintScheme& s, int size, std::string name) {
    // Copied to locals so that the lambdas below capture just these values, not the whole scheme.
    const Color base = s.base, accent = s.accent;
    const float share = Clamp01(s.accentShare);
    const int count = std::max(s.count, 1);
    switch (s.pattern) {
        case PaintPattern::Plain:
            return Solid(size, size, base, std::move(name));
        case PaintPattern::Stripes:
            // The accent goes in as the first colour because share measures that one.
            return Stripes(size, size, accent, base, count, StripeDirection::Horizontal, share, std::move(name));
        case PaintPattern::RacingStripes:
            return FromFunction(
                size, size,
                [=](float u, float) {
                    // Two bands either side of a gap a fifth of their width.
                    const float off = std::fabs(u - 0.5f), gap = share * 0.1f;
                    // With share 0.3 the gap reaches 0.03 either side of the middle and each band
                    // runs from there to 0.18, so the two bands cover 0.3 together.
                    return off >= gap && off < share / 2 + gap ? accent : base;
                },
                std::move(name));
        case PaintPattern::Checker:
            return Checker(size, size, base, accent, count, count, std::move(name));
        case PaintPattern::Camo: {
            const Color dark{base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, base.a};
            const std::uint32_t seed = s.seed;
            return FromFunction(
                size, size,
                [=](float u, float v) {
                    const float n = Fractal(u, v, seed, 4, 2);
                    // Accent is tested first and wins any overlap. With share 0.3, noise above 0.7
                    // is accent, below 0.42 dark, and the rest base; above a share of 0.58 no base
                    // is left.
                    if (n > 1 - share) return accent;
                    return n < 0.42f ? dark : base;
                },
                std::move(name));
        }
        case PaintPattern::Fade:
            return FromFunction(size, size, [=](float, float v) { return Mix(base, accent, v); }, std::move(name));
    }
    // Reached only when the pattern holds a value outside the enum.
    return Solid(size, size, base, std::move(name));
}

}  // namespace dh::TextureGen
