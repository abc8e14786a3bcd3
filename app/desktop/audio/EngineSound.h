// The truck's engine as the player hears it: the "Engine" clip looping under the player's truck,
// its pitch following the engine speed (and so rising with the road speed through each gear), a
// little louder on the throttle. Silent while the game is paused (time scale 0).
#pragma once

#include <optional>

#include "app/desktop/audio/SoundPlayer.h"

namespace dh {
class Runtime;
}

namespace dh::desktop {

class EngineSound {
public:
    // The engine's voice this frame, or none when there is no truck to hear.
    std::optional<VoiceRequest> Voice(Runtime* rt) const;
    // Playback rate for an engine speed: 1 at idle, the clip being an idling engine.
    static float PitchFor(float rpm, float idleRpm, float maxRpm);
};

}  // namespace dh::desktop
