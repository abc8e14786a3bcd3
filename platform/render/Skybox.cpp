// Sky colours by direction: the gradient's bands and the cube's face lookup.
#include "platform/render/Skybox.h"

#include <cmath>

namespace dh {
namespace {
// Works out a sky colour from a view direction, either by blending from the horizon colour by
// height or by reading one of six pictures. The factories fill in a sky and hand it out as const,
// so one sky can be shared. The tint multiplies each result, fallbacks included.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

std::shared_ptr<const Skybox> Skybox::Gradient(Color top, Color horizon, Color bottom, float exponent) {
    auto s = std::make_shared<Skybox>();
    s->top = top;
    s->horizon = horizon;
    s->bottom = bottom;
    s->exponent = exponent;
    return s;
}

std::shared_ptr<const Skybox> Skybox::Default() {
    static const std::shared_ptr<const Skybox> sky = std::make_shared<const Skybox>();
    return sky;
}

std::shared_ptr<const Skybox> Skybox::Cubemap(std::array<std::shared_ptr<const Texture>, 6> faces) {
    auto s = std::make_shared<Skybox>();
    s->kind = Kind::Cubemap;
    s->faces = std::move(faces);
    return s;
}

Color Skybox::Sample(Vec3 d) const {
    d = Normalized(d);
    // A zero direction has neither height nor face; leaving here also keeps the divisions below
    // away from zero.
    if (Length(d) == 0) return Times(horizon, tint);
    if (kind == Kind::Gradient) {
        const float e = exponent > 0 ? exponent : 1;
        // With exponent 2 and d.y = 0.5, t = 1 − 0.25 = 0.75, so three quarters of the way to top.
        const float t = 1 - std::pow(1 - std::fabs(d.y), e);
        return Times(Mix(horizon, d.y >= 0 ? top : bottom, t), tint);
    }
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    int face;
    float u, v;  // −1 … 1 across the face as seen from inside
    // The largest component picks the face, and dividing by it keeps u and v within −1 … 1. Ties
    // go to x, then y.
    if (ax >= ay && ax >= az) {
        face = d.x > 0 ? 0 : 1;
        u = (d.x > 0 ? -d.z : d.z) / ax;
        v = d.y / ax;
    } else if (ay >= az) {
        face = d.y > 0 ? 2 : 3;
        u = d.x / ay;
        v = (d.y > 0 ? -d.z : d.z) / ay;
    } else {
        face = d.z > 0 ? 4 : 5;
        u = (d.z > 0 ? d.x : -d.x) / az;
        v = d.y / az;
    }
    const auto& tex = faces[static_cast<std::size_t>(face)];
    if (!tex || tex->width <= 0) return Times(horizon, tint);
    return Times(tex->GetPixelBilinear((u + 1) * 0.5f, (v + 1) * 0.5f), tint);
}

}  // namespace dh
