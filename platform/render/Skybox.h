// Skybox: what a camera that clears to the sky shows behind everything — a gradient of three
// colours, or a cube of six pictures.
//
// Cube faces, in the order +X, −X, +Y, −Y, +Z, −Z, are each the picture seen from the centre
// looking along that axis, upright: the side faces with y up (looking along +Z, x runs right);
// looking up (+Y) the picture's top is towards −Z, looking down (−Y) towards +Z; x runs right
// on both.
#pragma once

#include <array>
#include <memory>

#include "platform/runtime/Math.h"
#include "platform/runtime/Texture.h"

namespace dh {

struct Skybox {
    enum class Kind { Gradient, Cubemap };

    Kind kind = Kind::Gradient;
    Color top{0.30f, 0.52f, 0.88f, 1};
    Color horizon{0.78f, 0.86f, 0.95f, 1};
    Color bottom{0.42f, 0.40f, 0.37f, 1};
    float exponent = 2;  // larger: the horizon band thins and the top colour comes sooner
    std::array<std::shared_ptr<const Texture>, 6> faces;
    Color tint{1, 1, 1, 1};

    static std::shared_ptr<const Skybox> Gradient(Color top, Color horizon, Color bottom, float exponent = 2);
    static std::shared_ptr<const Skybox> Default();  // a clear day: the gradient's own colours
    static std::shared_ptr<const Skybox> Cubemap(std::array<std::shared_ptr<const Texture>, 6> faces);

    // The sky's colour in a direction (need not be unit length). A cube with a missing face
    // shows the horizon colour there.
    Color Sample(Vec3 direction) const;
};

}  // namespace dh
