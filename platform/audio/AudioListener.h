// AudioListener: where the player's ears are, usually on the main camera. Spatial sources are
// heard by their distance and direction from it.
#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"

namespace dh {

class Runtime;

class AudioListener : public Behaviour<AudioListener> {
public:
    // The first enabled listener on an active object, or null (then nothing is heard). It walks
    // the scene: a caller asking every frame keeps the answer while changes() stays the same.
    static AudioListener* Current(Runtime* rt = nullptr);
    // Counts listeners enabled, disabled and destroyed, in every runtime: Current() gives the same
    // answer until it moves.
    static std::uint64_t changes();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace dh
