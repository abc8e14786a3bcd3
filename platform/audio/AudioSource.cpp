// Play state, clip time and what the listener hears.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/audio/internal/ActiveComponents.h"

namespace dh {
namespace {
// A source is a clock the host reads: Play() and PlayOneShot() check the clip and hand out ids,
// Update() moves the positions and ends what has run out, and Mix() works out loudness and pan on
// demand without changing anything. The main clip and the one-shots draw ids from the same
// counter, so no two plays share one. Lengths come from the clip registry.
std::uint64_t NextVoiceId() {
    static std::uint64_t next = 0;  // main thread only
    return ++next;
}

float KnownLength(std::string_view clip, const GameObject& owner) {
    if (clip.empty()) {
        LogError("AudioSource on '", owner.name, "' has no clip to play");
        return -1;
    }
    const float length = AudioClips::Length(clip);
    if (length <= 0) LogError("AudioSource on '", owner.name, "': clip '", clip, "' is not registered");
    return length;
}
}  // namespace

void AudioSource::Play() {
    // A refused Play() returns before touching anything, so a sound already running goes on.
    if (KnownLength(clip, gameObject()) <= 0) return;
    playing_.value = true;
    time_.value = 0;
    playId_.value = NextVoiceId();
}

// One-shots keep running, and the play id stays, so a stop shows through isPlaying() alone.
void AudioSource::Stop() {
    playing_.value = false;
    time_.value = 0;
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    if (KnownLength(clipName, gameObject()) <= 0) return;
    oneShots_->push_back({NextVoiceId(), std::string(clipName), 0, std::max(volumeScale, 0.0f)});
}

float AudioSource::Attenuation(float distance) const {
    // The lower bound keeps the division below defined when minDistance is 0, and `hi` is never
    // below `lo` even if the two distances are set the wrong way round.
    const float lo = std::max(minDistance, 1e-4f);
    const float hi = std::max(maxDistance, lo);
    if (distance <= lo) return 1;
    if (rolloff == AudioRolloff::Linear) return hi > lo ? Clamp01((hi - distance) / (hi - lo)) : 0.0f;
    // With distances 1 and 5, a listener at 2 hears 0.5 here and 0.75 with Linear. Past
    // maxDistance this stays at lo / hi and does not fall to silence.
    return lo / std::min(distance, hi);
}

AudioMix AudioSource::Mix(const AudioListener* listener) const {
    if (!listener || mute) return {};
    const float blend = Clamp01(spatialBlend);
    const Vec3 offset = transform().position() - listener->transform().position();
    const float distance = Length(offset);
    // Fades between unaffected and fully attenuated: blend 0.5 with attenuation 0.25 gives 0.625.
    const float spatial = (1 - blend) + blend * Attenuation(distance);
    AudioMix mix;
    mix.volume = Clamp01(volume) * Audio::MasterVolume() * spatial;
    // At the same spot there is no direction and the division would fail, so pan stays 0.
    if (distance > 1e-4f) {
        // Left and right as the listener faces.
        const Vec3 local = listener->transform().rotation().Inverse() * offset;
        // The sideways share of the distance: 3 to the right and 4 ahead is 3 / 5 = 0.6. The clamp
        // catches rounding just past 1.
        mix.pan = std::clamp(local.x / distance, -1.0f, 1.0f) * blend;
    }
    return mix;
}

std::vector<AudioSource*> AudioSource::All(Runtime* rt) { return internal::ActiveAudioComponents<AudioSource>(rt); }

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

// Even a looping sound ends here; enabling again starts it over only through playOnAwake.
void AudioSource::OnDisable() {
    Stop();
    oneShots_->clear();
}

float AudioSource::ClipLength() {
    KnownClip& k = *known_;
    // Read before the length: if a loader thread registers in between, the stored revision is
    // already old and the next call looks again. The other order could keep an outdated length.
    const std::uint64_t revision = AudioClips::Revision();
    if (k.revision != revision || k.name != clip) {
        k.name = clip;
        k.revision = revision;
        k.length = AudioClips::Length(clip);
    }
    return k.length;
}

void AudioSource::Update() {
    // Real time: a sound goes on while the game is paused, as the host's channel does.
    const float step = Time::unscaledDeltaTime() * std::max(pitch, 0.0f);
    if (playing_.value) {
        const float length = ClipLength();
        time_.value += step;
        // Tested before the wrap below, which needs a length above 0.
        if (length <= 0) {
            playing_.value = false;  // the clip was swapped for one nobody registered
            time_.value = 0;
        } else if (time_.value >= length) {
            if (loop) {
                // Keeps the overshoot so loops do not drift: 2.2 s into a 2 s clip continues at
                // 0.2.
                time_.value = std::fmod(time_.value, length);
            } else {
                playing_.value = false;
                time_.value = 0;
            }
        }
    }
    // One-shots share the source's pitch. One whose clip has been unregistered gets length −1 and
    // is removed at the next Update.
    std::erase_if(*oneShots_, [&](AudioVoice& v) {
        v.time += step;
        return v.time >= AudioClips::Length(v.clip);
    });
}

}  // namespace dh
