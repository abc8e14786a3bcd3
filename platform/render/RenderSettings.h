// The scene-wide look: ambient light, fog, sky and shadow reach. A scene holds its settings in a
// SceneLighting component, so they come and go with the scene.
#pragma once

#include <memory>

#include "platform/render/Skybox.h"
#include "platform/runtime/Math.h"

namespace dh {

enum class FogMode {
    Linear,              // from none at fogStartDistance to full at fogEndDistance
    Exponential,         // e^(−density · d)
    ExponentialSquared,  // e^(−(density · d)²)
};

struct RenderSettings {
    Color ambientLight{0.42f, 0.45f, 0.50f, 1};
    float ambientIntensity = 1;

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.72f, 0.78f, 0.85f, 1};
    float fogStartDistance = 60;
    float fogEndDistance = 400;
    float fogDensity = 0.01f;

    // Cameras that clear to the sky show it; none: their background colour.
    std::shared_ptr<const Skybox> skybox = Skybox::Default();
    float shadowDistance = 80;  // no shadows farther than this from the camera

    // How much of a surface's own colour survives at `distance` from the camera: 1 clear, 0 fog.
    float FogFactor(float distance) const;
    // The colour a surface shows through the fog.
    Color ApplyFog(Color surface, float distance) const;
};

}  // namespace dh
