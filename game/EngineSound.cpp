// Engine pitch and loudness from the truck's readings, published on the truck's audio source.
#include "game/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/VehicleController.h"
#include "platform/runtime/Runtime.h"

namespace dh {

float EngineSound::PitchFor(float rpm, float idleRpm, float maxRpm) {
    if (idleRpm <= 0) idleRpm = 700;
    if (maxRpm <= idleRpm) maxRpm = idleRpm * 4;
    const float r = std::clamp(rpm, idleRpm * 0.5f, maxRpm);
    // Proportional to the engine speed, but gentler above idle: the clip's harmonics sound
    // strained at four times its rate.
    return std::pow(r / idleRpm, 0.75f);
}

float EngineSound::VolumeFor(float throttle, float listenerDistance) {
    const float loud = 0.35f + 0.25f * std::fabs(throttle);
    // Farther from the listener (a high opening camera), quieter.
    return loud * std::min(1.0f, 12.0f / std::max(listenerDistance, 1.0f));
}

void EngineSound::Start() {
    *truck_ = gameObject().GetComponent<VehicleController>();
    AudioSource& s = gameObject().AddComponent<AudioSource>();
    s.clip = "Engine";
    s.loop = true;
    s.playOnAwake = false;
    s.spatialBlend = 0;  // the distance is in the volume: heard alike in both ears
    *source_ = &s;
}

void EngineSound::LateUpdate() {
    AudioSource* s = *source_;
    if (!s) return;
    VehicleController* truck = *truck_;
    if (Time::timeScale() <= 0 || !truck || !truck->isActiveAndEnabled()) {
        s->Stop();
        return;
    }
    const EngineSpec& engine = truck->setup.engine;
    s->pitch = PitchFor(truck->rpm(), engine.idleRpm, engine.maxRpm);
    const AudioListener* ears = Ears();
    const float distance = ears ? Distance(ears->transform().position(), transform().position()) : 0;
    s->volume = VolumeFor(truck->throttle(), distance);
    // Starts afresh after a pause, as the engine's voice did before it stopped.
    if (!s->isPlaying()) s->Play();
}

const AudioListener* EngineSound::Ears() {
    // Kept as the count plus one, so that 0 means not looked up yet.
    const std::uint64_t now = AudioListener::changes() + 1;
    if (*earsAt_ != now) {
        *ears_ = AudioListener::Current();
        *earsAt_ = now;
    }
    return *ears_;
}

void EngineSound::OnDisable() {
    if (AudioSource* s = *source_) s->Stop();
}

}  // namespace dh
