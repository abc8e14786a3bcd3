// Generated textures for the dressings: grass and snow noise, rock, asphalt with a centre line,
// stone walls. Trees are drawn white in their mesh; the dressing's colour makes them green or frosted.
#include "content/world/Dressings.h"

#include <cmath>

#include "platform/render/TextureGen.h"

namespace dh::content {

namespace {
// Makes the summer and winter materials and the two skies on first request and keeps them for the
// rest of the run. Textures are generated first, then Mat wraps each with a tint and a tiling; the
// trees pass no texture and get their look from the tint. Callers share the same material objects,
// so changing one through a dressing shows wherever it is used.
std::shared_ptr<Material> Mat(const char* name, Color color, TextureGen::TexturePtr texture, Vec2 tiling = {1, 1}) {
    auto m = Material::Make(name, color, std::move(texture));
    m->mainTextureScale = tiling;
    return m;
}

TextureGen::TexturePtr Asphalt(Color base, Color line) {
    // The second noise colour is the base at 80 per cent, so 0.26 becomes 0.208; the alpha is set
    // to 1 apart from that and is not darkened.
    auto noise = TextureGen::Noise(128, 128, base, {base.r * 0.8f, base.g * 0.8f, base.b * 0.8f, 1}, 7, 16, 2);
    // A dashed centre line: u runs across the road, v along it.
    return TextureGen::FromFunction(
        128, 128,
        [noise, line](float u, float v) {
            // The noise is captured by value, so the lambda holds its own pointer to it and
            // doesn't depend on the local variable.
            Color c = noise->GetPixelBilinear(u, v);
            // A line along each border, 4 per cent of the width; v is not tested, so it runs
            // unbroken.
            bool edge = u < 0.04f || u > 0.96f;
            // The centre line spans u from 0.48 to 0.52 and covers only the first half of v, so
            // each repeat along the road gives one dash and one gap of equal length.
            bool centre = std::abs(u - 0.5f) < 0.02f && v < 0.5f;
            return (edge || centre) ? line : c;
        },
        "Asphalt");
}
}  // namespace

const Dressing& SummerDressing() {
    // Filled by position: ground, cliff, road, wall, trees. The five members have one type, so two
    // entries swapped by mistake would still compile and dress the wrong surfaces.
    static const Dressing d{
        Mat("Ground_Summer", {1, 1, 1, 1},
            TextureGen::Noise(128, 128, {0.30f, 0.52f, 0.20f, 1}, {0.42f, 0.60f, 0.24f, 1}, 11, 8, 3), {60, 60}),
        Mat("Cliff_Summer", {1, 1, 1, 1},
            TextureGen::Noise(64, 64, {0.45f, 0.42f, 0.38f, 1}, {0.58f, 0.55f, 0.48f, 1}, 5, 6, 3), {4, 4}),
        Mat("Road_Summer", {1, 1, 1, 1}, Asphalt({0.26f, 0.26f, 0.28f, 1}, {0.95f, 0.9f, 0.6f, 1})),
        Mat("Wall_Summer", {1, 1, 1, 1},
            TextureGen::Checker(64, 64, {0.62f, 0.58f, 0.52f, 1}, {0.52f, 0.48f, 0.44f, 1}, 4, 2), {1, 1}),
        Mat("Trees_04_Summer", {0.30f, 0.62f, 0.28f, 1}, nullptr),
    };
    return d;
}

const Dressing& WinterDressing() {
    // Must keep the same order as the summer set. It has its own static, so the winter textures
    // are generated only when winter is first asked for.
    static const Dressing d{
        Mat("Ground_Winter", {1, 1, 1, 1},
            TextureGen::Noise(128, 128, {0.88f, 0.91f, 0.96f, 1}, {0.97f, 0.98f, 1.0f, 1}, 13, 8, 3), {60, 60}),
        Mat("Cliff_Winter", {1, 1, 1, 1},
            TextureGen::Noise(64, 64, {0.70f, 0.74f, 0.80f, 1}, {0.92f, 0.94f, 0.98f, 1}, 9, 6, 3), {4, 4}),
        Mat("Road_Winter", {1, 1, 1, 1}, Asphalt({0.40f, 0.42f, 0.46f, 1}, {0.9f, 0.92f, 0.95f, 1})),
        Mat("Wall_Winter", {1, 1, 1, 1},
            TextureGen::Checker(64, 64, {0.80f, 0.82f, 0.86f, 1}, {0.70f, 0.72f, 0.78f, 1}, 4, 2), {1, 1}),
        Mat("Trees_04_Winter", {0.80f, 0.88f, 0.92f, 1}, nullptr),
    };
    return d;
}

std::shared_ptr<const Skybox> ForestSky() {
    static auto sky = Skybox::Gradient({0.25f, 0.48f, 0.85f, 1}, {0.78f, 0.87f, 0.96f, 1}, {0.40f, 0.45f, 0.38f, 1});
    return sky;
}

std::shared_ptr<const Skybox> SnowSky() {
    static auto sky = Skybox::Gradient({0.55f, 0.62f, 0.72f, 1}, {0.90f, 0.92f, 0.95f, 1}, {0.85f, 0.87f, 0.90f, 1}, 1.5f);
    return sky;
}

}  // namespace dh::content
