// AudioSource: a sound an object makes. The game sets the clip (a name registered in AudioClips),
// volume, pitch, looping and how the sound spreads in space, and plays it; the source keeps the
// play state and position as the sound would run, in real time (a paused game still hears its
// sounds; the host mutes by the master volume). No sound is made here: the host reads the sources
// each frame (All(), Mix()) and plays them.
//
//   auto& hum = gate->AddComponent<AudioSource>();
//   hum.clip = "gateSound"; hum.loop = true; hum.volume = 0.5f; hum.spatialBlend = 1;
//   hum.Play();
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"

namespace dh {

class AudioListener;
class Runtime;

enum class AudioRolloff {
    Linear,   // full up to minDistance, falling in a straight line to silence at maxDistance
    Inverse,  // minDistance / distance, with the distance held to minDistance … maxDistance
};

// A PlayOneShot play-through: plays to its end beside the main clip, then goes.
struct AudioVoice {
    std::uint64_t id = 0;
    std::string clip;
    float time = 0;
    float volumeScale = 1;
};

// How loud and where a voice is heard: volume 0 … 1, pan −1 (left) … 1 (right).
struct AudioMix {
    float volume = 0;
    float pan = 0;
};

class AudioSource : public Behaviour<AudioSource> {
public:
    std::string clip;
    float volume = 1;
    float pitch = 1;  // playback rate: 2 runs the clip twice as fast (and ends it in half the time)
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` whenever the source is enabled, if it has one
    float spatialBlend = 0;   // 0: heard alike everywhere; 1: fully by distance and direction
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloff = AudioRolloff::Inverse;

    // Starts `clip` from the beginning (again, if it was playing). An empty or unregistered clip
    // logs an error and plays nothing.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_.value; }
    float time() const { return time_.value; }  // seconds into the clip
    // A new id with every Play (0 before the first): the host restarts its channel on a change.
    std::uint64_t playId() const { return playId_.value; }

    void PlayOneShot(std::string_view clipName, float volumeScale = 1);
    const std::vector<AudioVoice>& oneShots() const { return *oneShots_; }

    // The distance roll-off alone, 0 … 1.
    float Attenuation(float distance) const;
    // What `listener` hears of this source: volume × master volume × roll-off, the roll-off and
    // the pan weighed by spatialBlend; silent when muted or with no listener.
    AudioMix Mix(const AudioListener* listener) const;
    float HeardVolume(const AudioListener* listener) const { return Mix(listener).volume; }

    // Enabled sources on active objects, in creation order.
    static std::vector<AudioSource*> All(Runtime* rt = nullptr);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Live state: a clone starts silent.
    Transient<bool> playing_;
    Transient<float> time_;
    Transient<std::uint64_t> playId_;
    Transient<std::vector<AudioVoice>> oneShots_;
    // The main clip's length as last looked up, for the clip name and the registry's revision then.
    struct KnownClip {
        std::string name;
        std::uint64_t revision = ~std::uint64_t{0};
        float length = -1;
    };
    Transient<KnownClip> known_;
    float ClipLength();
};

}  // namespace dh
