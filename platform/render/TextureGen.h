// Procedural textures for content: plain colours, stripes, checks, noise, gradients and truck
// paint schemes, all deterministic (the same arguments give the same pixels). Pixel (x, y) is
// coloured at its centre, u = (x + 0.5) / width and v = (y + 0.5) / height, row 0 at the bottom.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Math.h"
#include "platform/runtime/Texture.h"

namespace dh::TextureGen {

using TexturePtr = std::shared_ptr<const Texture>;

// Any picture from a colour function of (u, v). Sizes are held to 1 … 4096. The pixels are painted
// when first read (the function is kept until then, so it must own what it uses).
TexturePtr FromFunction(int width, int height, const std::function<Color(float u, float v)>& fn, std::string name);

TexturePtr Solid(int width, int height, Color c, std::string name = "Solid");

enum class StripeDirection {
    Vertical,    // bands running up the picture, alternating along x
    Horizontal,  // bands running across, alternating along y
};
// `count` bands of `a`, each followed by one of `b`; `share` of each pair is `a`.
TexturePtr Stripes(int width, int height, Color a, Color b, int count, StripeDirection direction,
                   float share = 0.5f, std::string name = "Stripes");

// Cell (0, 0), bottom-left, is `a`.
TexturePtr Checker(int width, int height, Color a, Color b, int cellsX, int cellsY, std::string name = "Checker");

// Fractal value noise from `a` (0) to `b` (1), `cells` lattice cells across at the coarsest of
// `octaves` octaves; it tiles seamlessly.
TexturePtr Noise(int width, int height, Color a, Color b, std::uint32_t seed, int cells = 8, int octaves = 3,
                 std::string name = "Noise");

// `inner` at `centre` (in u, v) to `outer` at `radius` and beyond.
TexturePtr RadialGradient(int width, int height, Color inner, Color outer, Vec2 centre = {0.5f, 0.5f},
                          float radius = 0.5f, std::string name = "Radial");

enum class PaintPattern {
    Plain,          // base colour only
    Stripes,        // `count` horizontal accent bands
    RacingStripes,  // two accent bands up the middle
    Checker,        // count × count checks
    Camo,           // blotches of accent and a darker base, from the seed
    Fade,           // base at the bottom to accent at the top
};

// One paint scheme of a truck: what the vehicle page offers and the level paints.
struct PaintScheme {
    Color base{0.8f, 0.1f, 0.1f, 1};
    Color accent{1, 1, 1, 1};
    PaintPattern pattern = PaintPattern::Plain;
    int count = 3;
    float accentShare = 0.3f;  // of the picture the accent covers, where the pattern has a choice
    std::uint32_t seed = 1;
};
TexturePtr Paint(const PaintScheme& scheme, int size = 256, std::string name = "Paint");

}  // namespace dh::TextureGen
