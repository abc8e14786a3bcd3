// Finding the scene's lights.
#include "platform/render/Light.h"

#include "platform/render/internal/SceneWalk.h"
#include "platform/runtime/GameObject.h"

namespace dh {

// Gathers the scene's lights and picks the sun, the one with the highest intensity times weighted
// colour.
Vec3 Light::direction() const { return transform().forward(); }

std::vector<Light*> Light::All(Runtime* rt) { return internal::ActiveComponents<Light>(rt); }

Light* Light::Sun(Runtime* rt) {
    Light* best = nullptr;
    // Starting below zero lets even a black light become the sun; on a tie the earlier light
    // stays.
    float bestPower = -1;
    for (Light* l : All(rt)) {
        // Perceived brightness: green counts most.
        const float power = l->intensity * (0.2126f * l->color.r + 0.7152f * l->color.g + 0.0722f * l->color.b);
        if (power > bestPower) {
            best = l;
            bestPower = power;
        }
    }
    return best;
}

}  // namespace dh
