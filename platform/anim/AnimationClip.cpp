// Building clips key by key and sampling them.
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/internal/ClipTargets.h"
#include "platform/runtime/GameObject.h"

namespace dh {
namespace {
// Builds clips out of timed keys and poses an object's parts from them. The builder calls find or
// create the track of a path and insert keys in time order, whatever order the calls come in.
// Apply turns play time into clip time, then samples each track's position, rotation and scale and
// writes them to the part's local transform. Sampling relies on the sorted order that Insert
// keeps.
template <typename Key, typename V>
void Insert(std::vector<Key>& keys, float time, V value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    // A second key at exactly the same time replaces the first, so times within a channel stay
    // unique.
    if (it != keys.end() && it->time == time) {
        it->value = value;
    } else {
        keys.insert(it, Key{time, value});
    }
}

// The pair of keys around `time` and how far between them it lies.
template <typename Key>
bool Bracket(const std::vector<Key>& keys, float time, std::size_t& i0, std::size_t& i1, float& t) {
    if (keys.empty()) return false;
    if (time <= keys.front().time) {
        i0 = i1 = 0;
        t = 0;
        return true;
    }
    if (time >= keys.back().time) {
        i0 = i1 = keys.size() - 1;
        t = 0;
        return true;
    }
    // The time lies strictly between the first and last keys here, so i1 is at least 1 and in
    // range. With keys at 0, 1 and 3 and a time of 1.5, i1 is 2, i0 is 1 and t is 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Key& k) { return v < k.time; });
    i1 = static_cast<std::size_t>(it - keys.begin());
    i0 = i1 - 1;
    const float span = keys[i1].time - keys[i0].time;
    t = span > 0 ? (time - keys[i0].time) / span : 0;
    return true;
}
}  // namespace

// The reference points into the vector and holds only until another track is added, so the callers
// use it at once.
AnimationTrack& AnimationClip::TrackFor(std::string_view path) {
    for (auto& t : tracks)
        if (t.path == path) return t;
    tracks.push_back({std::string(path), {}, {}, {}});
    return tracks.back();
}

AnimationClip& AnimationClip::Position(std::string_view path, float time, Vec3 value) {
    Insert(TrackFor(path).position, time, value);
    return *this;
}

AnimationClip& AnimationClip::Rotation(std::string_view path, float time, Vec3 eulerDegrees) {
    return Rotation(path, time, Quat::Euler(eulerDegrees));
}

AnimationClip& AnimationClip::Rotation(std::string_view path, float time, Quat value) {
    Insert(TrackFor(path).rotation, time, value);
    return *this;
}

AnimationClip& AnimationClip::Scale(std::string_view path, float time, Vec3 value) {
    Insert(TrackFor(path).scale, time, value);
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string operation, std::string argument) {
    AnimationEvent e{time, std::move(operation), std::move(argument)};
    // Events at the same time stay in the order they were added, as upper_bound lands after them.
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events.insert(it, std::move(e));
    return *this;
}

float AnimationClip::duration() const {
    // A set length wins, even when keys or events lie beyond it.
    if (length > 0) return length;
    float last = 0;
    for (const auto& t : tracks) {
        if (!t.position.empty()) last = std::max(last, t.position.back().time);
        if (!t.rotation.empty()) last = std::max(last, t.rotation.back().time);
        if (!t.scale.empty()) last = std::max(last, t.scale.back().time);
    }
    for (const auto& e : events) last = std::max(last, e.time);
    return last;
}

const AnimationTrack* AnimationClip::FindTrack(std::string_view path) const {
    for (const auto& t : tracks)
        if (t.path == path) return &t;
    return nullptr;
}

float AnimationClip::ClipTime(float playTime) const {
    const float d = duration();
    if (d <= 0) return 0;
    if (playTime <= 0) return 0;
    // For a duration of 2, a play time of 5 wraps to 1 and exactly 2 wraps to 0; without loop both
    // give 2.
    if (!loop) return std::min(playTime, d);
    return std::fmod(playTime, d);
}

Vec3 AnimationClip::Sample(const std::vector<Vec3Key>& keys, float time, Vec3 fallback) {
    std::size_t a, b;
    float t;
    if (!Bracket(keys, time, a, b, t)) return fallback;
    return Lerp(keys[a].value, keys[b].value, t);
}

Quat AnimationClip::Sample(const std::vector<QuatKey>& keys, float time, Quat fallback) {
    std::size_t a, b;
    float t;
    if (!Bracket(keys, time, a, b, t)) return fallback;
    return a == b ? keys[a].value : Slerp(keys[a].value, keys[b].value, t);
}

void AnimationClip::Apply(GameObject& root, float playTime) const {
    const float t = ClipTime(playTime);
    for (const auto& track : tracks) {
        GameObject* target = internal::ResolveTarget(root, track.path);
        if (!target) continue;
        Transform& tr = target->transform();
        // The current value is the fallback, so a channel without keys leaves it as it was.
        tr.localPosition = Sample(track.position, t, tr.localPosition);
        tr.localRotation = Sample(track.rotation, t, tr.localRotation);
        tr.localScale = Sample(track.scale, t, tr.localScale);
    }
}

}  // namespace dh
