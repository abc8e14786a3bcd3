// The truck's engine as the player hears it: on the truck, beside its controller, an AudioSource
// looping the "Engine" clip, its pitch following the engine speed (and so rising with the road
// speed through each gear), a little louder on the throttle and quieter far from the listener.
// Silent while the game is paused (time scale 0) and while the truck's controller is off. The host
// plays the source as it plays every other.
#pragma once

#include <cstdint>

#include "platform/runtime/GameObject.h"

namespace dh {

class AudioListener;
class AudioSource;
class VehicleController;

class EngineSound : public Behaviour<EngineSound> {
public:
    // Playback rate for an engine speed: 1 at idle, the clip being an idling engine.
    static float PitchFor(float rpm, float idleRpm, float maxRpm);
    // Loudness (before the master volume) for the throttle and the listener's distance.
    static float VolumeFor(float throttle, float listenerDistance);

    // The source it plays through (made when it starts); null before.
    AudioSource* source() const { return *source_; }

    void Start() override;
    // After the frame's driving: the truck's readings are those of its last physics step.
    void LateUpdate() override;
    void OnDisable() override;

private:
    const AudioListener* Ears();

    Transient<AudioSource*> source_;
    Transient<VehicleController*> truck_;
    // The listener as last looked up, and the listeners' change count then: looking it up walks
    // the whole scene, too much for every frame.
    Transient<const AudioListener*> ears_;
    Transient<std::uint64_t> earsAt_;
};

}  // namespace dh
