// Light: a directional light (the sun) shining along its object's forward axis. The scene's
// ambient light is part of its RenderSettings.
#pragma once

#include <vector>

#include "platform/runtime/Component.h"

namespace dh {

class Runtime;

class Light : public Behaviour<Light> {
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.8f;  // 0 … 1: how dark the shadows fall

    // Where the light travels: the object's forward axis.
    Vec3 direction() const;

    // Enabled lights on active objects, in creation order; and the strongest of them, which
    // casts the shadows.
    static std::vector<Light*> All(Runtime* rt = nullptr);
    static Light* Sun(Runtime* rt = nullptr);
};

}  // namespace dh
