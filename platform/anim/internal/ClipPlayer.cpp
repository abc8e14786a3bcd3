// Play time, cross-fades and event crossings of a clip.
#include "platform/anim/internal/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/internal/ClipTargets.h"
#include "platform/runtime/GameObject.h"

namespace dh::internal {

// Start() records the pose to fade from and resets play time; Advance() then moves time, collects
// the events passed, writes the pose and calls the handlers last. Time is not wrapped for looping
// clips: it keeps growing, and ApplyPose() maps it into the clip. Playing and fading end
// separately, so a short clip can finish while its fade still runs. Handlers may call Start() from
// inside Advance(), which is why a generation count exists and why the player's state is settled
// before they run.
void ClipPlayer::Start(std::shared_ptr<const AnimationClip> clip, GameObject& root, float fade) {
    from_.clear();
    fadeLength_ = 0;
    fadeElapsed_ = 0;
    if (clip && fade > 0) {
        // The pose the fade leaves from: wherever the clip's parts are now (mid-fade included).
        for (const auto& track : clip->tracks) {
            // A part that is not found gets no snapshot; if it turns up mid-fade it takes the
            // clip's pose without blending.
            if (GameObject* o = ResolveTarget(root, track.path)) {
                const Transform& t = o->transform();
                from_.push_back({track.path, t.localPosition, t.localRotation, t.localScale});
            }
        }
        fadeLength_ = fade;
    }
    clip_ = std::move(clip);
    duration_ = clip_ ? clip_->duration() : 0;
    time_ = 0;
    playing_ = clip_ != nullptr;
    fresh_ = true;
    ++generation_;
}

float ClipPlayer::normalizedTime() const {
    const float d = clip_ ? duration_ : 0;
    return d > 0 ? time_ / d : 1.0f;
}

void ClipPlayer::ApplyPose(GameObject& root) {
    if (!clip_) return;
    const float t = clip_->ClipTime(time_);
    // The new pose's share: 0.125 s into a 0.5 s fade gives 0.25, so a part going from x = 0 to x
    // = 4 stands at 1.
    const float w = fadeLength_ > 0 ? Clamp01(fadeElapsed_ / fadeLength_) : 1.0f;
    for (const auto& track : clip_->tracks) {
        GameObject* target = ResolveTarget(root, track.path);
        if (!target) continue;
        Transform& tr = target->transform();
        // The current value is the fallback, so a property without keys is written back unchanged.
        Vec3 p = AnimationClip::Sample(track.position, t, tr.localPosition);
        Quat r = AnimationClip::Sample(track.rotation, t, tr.localRotation);
        Vec3 s = AnimationClip::Sample(track.scale, t, tr.localScale);
        if (w < 1) {
            for (const Snapshot& from : from_) {
                if (from.path != track.path) continue;
                // Blending only keyed properties matters: an unkeyed one would be pulled back to
                // its value at the start of the fade, undoing what other code did to it since.
                if (!track.position.empty()) p = Lerp(from.position, p, w);
                if (!track.rotation.empty()) r = Slerp(from.rotation, r, w);
                if (!track.scale.empty()) s = Lerp(from.scale, s, w);
                break;
            }
        }
        tr.localPosition = p;
        tr.localRotation = r;
        tr.localScale = s;
    }
}

void ClipPlayer::Advance(float dt, GameObject& root, const std::function<bool(const AnimationEvent&)>& onEvent,
                         bool pose) {
    if (!clip_) return;
    // Play never runs backwards; a negative step counts as no time passing.
    if (dt < 0) dt = 0;
    // A finished clip stops writing: its last pose stays, and other code may move the parts.
    if (!playing_ && !fading()) return;
    // Holding the clip keeps its events alive while handlers run, whatever they start.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    std::vector<std::pair<float, const AnimationEvent*>> passed;
    if (playing_) {
        const float d = duration_;
        const float before = time_;
        float after = before + dt;
        if (!clip->loop && after >= d) after = d;
        // Events in (before, after]; the first step of a play also takes those at its very start.
        auto crossed = [&](float at) { return (at > before || (fresh_ && at == before)) && at <= after; };
        for (const AnimationEvent& e : clip->events) {
            if (clip->loop && d > 0) {
                // One long step can pass the same event several times. With length 2, an event at
                // 0.5 and a step from 1.75 to 4.75, the candidates are 0.5, 2.5 and 4.5; the first
                // is already behind, so the event is reported twice.
                for (float at = std::floor(before / d) * d + e.time; at <= after; at += d)
                    if (crossed(at)) passed.emplace_back(at, &e);
            } else if (crossed(std::min(e.time, d))) {
                // An event set later than the clip's length is reported at its end instead of
                // being lost.
                passed.emplace_back(std::min(e.time, d), &e);
            }
        }
        // Crossings were gathered event by event, so loops are out of order until sorted. Stable
        // sorting keeps the clip's order for events at the same time.
        std::stable_sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        time_ = after;
        fresh_ = false;
        if (!clip->loop && time_ >= d) playing_ = false;
    }
    // Counted even after the clip has ended, so the blend can reach the final pose.
    if (fadeLength_ > 0) fadeElapsed_ += dt;
    if (pose) ApplyPose(root);
    if (fadeLength_ > 0 && fadeElapsed_ >= fadeLength_) {
        from_.clear();
        fadeLength_ = 0;
    }
    // A handler that calls Start() changes the count, and the remaining events, which belong to
    // the previous play, are dropped. An empty `onEvent` reports nothing.
    const std::uint64_t generation = generation_;
    for (const auto& [at, e] : passed) {
        if (!onEvent || !onEvent(*e) || generation != generation_) break;
    }
}

}  // namespace dh::internal
