// AudioListener: where the player's ears are, usually on the main camera. Spatial sources are
// heard by their distance and direction from it.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class Runtime;

class AudioListener : public Behaviour<AudioListener> {
public:
    // The first enabled listener on an active object, or null (then nothing is heard).
    static AudioListener* Current(Runtime* rt = nullptr);
};

}  // namespace dh
