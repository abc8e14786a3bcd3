// Fog by distance, the same formula the host's shaders use.
#include "platform/render/RenderSettings.h"

#include <cmath>

namespace dh {

// Turns distance from the camera into the share of a surface's own colour that survives the fog,
// then blends from fogColor towards the surface by that share.
float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1;
    const float d = distance < 0 ? 0 : distance;
    switch (fogMode) {
        case FogMode::Linear: {
            // Avoids dividing by zero or by a negative span. With 60 and 400, d = 230 gives 170 /
            // 340 = 0.5.
            if (fogEndDistance <= fogStartDistance) return d < fogStartDistance ? 1.0f : 0.0f;
            return Clamp01((fogEndDistance - d) / (fogEndDistance - fogStartDistance));
        }
        case FogMode::Exponential:
            return Clamp01(std::exp(-fogDensity * d));
        case FogMode::ExponentialSquared: {
            const float x = fogDensity * d;
            return Clamp01(std::exp(-x * x));
        }
    }
    return 1;
}

Color RenderSettings::ApplyFog(Color s, float distance) const {
    const float f = FogFactor(distance);
    return {fogColor.r + (s.r - fogColor.r) * f, fogColor.g + (s.g - fogColor.g) * f,
            fogColor.b + (s.b - fogColor.b) * f, s.a};
}

}  // namespace dh
