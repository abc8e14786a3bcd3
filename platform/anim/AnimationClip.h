// AnimationClip: keyframed local position, rotation and scale of an object's parts, by path, with
// a length, looping, and named operations to call at set times (animation events). Clips are data,
// built in code and shared read-only by the objects that play them.
//
//   auto walk = std::make_shared<AnimationClip>("WalkNew", true);
//   walk->Rotation("LegL", 0, {30, 0, 0}).Rotation("LegL", 0.5f, {-30, 0, 0}).Rotation("LegL", 1, {30, 0, 0});
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace dh {

class GameObject;

struct Vec3Key {
    float time = 0;
    Vec3 value;
};
struct QuatKey {
    float time = 0;
    Quat value;
};

// The keys of one object. Properties without keys are left as they are.
struct AnimationTrack {
    std::string path;  // "Body/LegL" from the animated object (direct children at each step); "" is itself
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

// Calls the named operation on the animated object's components when playback passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string operation;
    std::string argument;
};

class AnimationClip {
public:
    std::string name;
    bool loop = false;  // looping clips wrap; others hold their last frame
    float length = 0;   // seconds; 0: up to the last key or event
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, bool looping = false) : name(std::move(clipName)), loop(looping) {}

    // Add a key (kept in time order; a key at the same time replaces the old one).
    AnimationClip& Position(std::string_view path, float time, Vec3 value);
    AnimationClip& Rotation(std::string_view path, float time, Vec3 eulerDegrees);
    AnimationClip& Rotation(std::string_view path, float time, Quat value);
    AnimationClip& Scale(std::string_view path, float time, Vec3 value);
    AnimationClip& Event(float time, std::string operation, std::string argument = {});

    float duration() const;
    const AnimationTrack* FindTrack(std::string_view path) const;
    // The clip time a play time maps to: wrapped when looping, held at the ends otherwise.
    float ClipTime(float playTime) const;

    // Linear between keys (rotations along the shorter arc), held before the first and after the
    // last. Empty key lists give the fallback.
    static Vec3 Sample(const std::vector<Vec3Key>& keys, float time, Vec3 fallback);
    static Quat Sample(const std::vector<QuatKey>& keys, float time, Quat fallback);

    // Poses `root`'s parts as the clip has them at play time `playTime`.
    void Apply(GameObject& root, float playTime) const;

private:
    AnimationTrack& TrackFor(std::string_view path);
};

}  // namespace dh
