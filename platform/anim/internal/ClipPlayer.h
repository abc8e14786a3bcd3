// Plays one clip on an object's parts: advances play time, applies the pose, blends from the pose
// it started from during a cross-fade, and reports the events passed. Shared by Animation and
// Animator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace dh::internal {

class ClipPlayer {
public:
    // Starts `clip` from its beginning. With fade > 0 the parts move from where they are to the
    // clip's pose over `fade` seconds of play. A null clip holds the pose as it is.
    void Start(std::shared_ptr<const AnimationClip> clip, GameObject& root, float fade);
    void Stop() { playing_ = false; }

    // Advances by `dt` seconds of play, applies the pose (unless `pose` is false: nothing is drawn)
    // and calls `onEvent` for each event passed, in order, after the pose is applied; `onEvent`
    // returns false to stop the rest (the player's owner is gone, or the handler started another
    // clip).
    void Advance(float dt, GameObject& root, const std::function<bool(const AnimationEvent&)>& onEvent,
                 bool pose = true);

    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    bool playing() const { return playing_; }
    bool fading() const { return fadeLength_ > 0 && fadeElapsed_ < fadeLength_; }
    float time() const { return time_; }
    // Play time over the clip's duration: whole loops count, so 2.25 is a quarter into the third.
    // A held pose (no clip, or a clip of no length) counts as finished: 1.
    float normalizedTime() const;
    std::uint64_t generation() const { return generation_; }  // changes with every Start

private:
    struct Snapshot {
        std::string path;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    void ApplyPose(GameObject& root);

    std::shared_ptr<const AnimationClip> clip_;
    float duration_ = 0;  // the clip's, read when it starts: clips are shared read-only
    float time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;  // no step taken yet: events at time 0 are still ahead
    float fadeLength_ = 0;
    float fadeElapsed_ = 0;
    std::vector<Snapshot> from_;
    std::uint64_t generation_ = 0;
};

}  // namespace dh::internal
