// Engine pitch and loudness from the truck's readings.
#include "app/desktop/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "game/TruckController.h"
#include "platform/audio/AudioListener.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace dh::desktop {

float EngineSound::PitchFor(float rpm, float idleRpm, float maxRpm) {
    if (idleRpm <= 0) idleRpm = 700;
    if (maxRpm <= idleRpm) maxRpm = idleRpm * 4;
    const float r = std::clamp(rpm, idleRpm * 0.5f, maxRpm);
    // Proportional to the engine speed, but gentler above idle: the clip's harmonics sound
    // strained at four times its rate.
    return std::pow(r / idleRpm, 0.75f);
}

std::optional<VoiceRequest> EngineSound::Voice(Runtime* rt) const {
    if (!rt || rt->clock().timeScale <= 0) return std::nullopt;
    TruckController* truck = TruckController::mee;
    if (!truck || !truck->isActiveAndEnabled()) return std::nullopt;
    VoiceRequest v;
    v.owner = this;
    v.id = 1;
    v.clip = "Engine";
    v.loop = true;
    v.pitch = PitchFor(truck->rpm(), truck->setup.engine.idleRpm, truck->setup.engine.maxRpm);
    float loud = 0.35f + 0.25f * std::fabs(truck->throttle());
    // Farther from the listener (a high opening camera), quieter.
    if (const AudioListener* ears = AudioListener::Current(rt)) {
        float d = Distance(ears->transform().position(), truck->transform().position());
        loud *= std::min(1.0f, 12.0f / std::max(d, 1.0f));
    }
    v.volume = loud * rt->masterVolume;
    return v;
}

}  // namespace dh::desktop
