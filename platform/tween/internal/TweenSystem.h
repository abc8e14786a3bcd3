// Inside the tweens: the per-runtime system that holds every running tween and steps them after
// LateUpdate. Game code uses Tween.h.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/tween/Ease.h"

namespace dh {
class GameObject;
class Runtime;
class TweenArgs;
}  // namespace dh

namespace dh::internal {

enum class TweenKind : std::uint8_t { Move, Scale, Value };
// Which end the arguments give: the start (the object comes back to where it is) or the target.
enum class TweenFrom : std::uint8_t { Given, Current };

class TweenSystem {
public:
    explicit TweenSystem(Runtime& rt) : rt_(rt) {}
    // The runtime's system, made and hooked into its frame on first use.
    static TweenSystem& Of(Runtime& rt);

    void Start(GameObject& object, TweenKind kind, TweenFrom from, const TweenArgs& args);
    void Stop(const GameObject& object);
    void Step();  // one frame of every tween

private:
    struct Track {
        std::uint64_t object = 0;  // by id: looked up each frame, never held past the object's life
        TweenKind kind = TweenKind::Move;
        std::uint8_t axes = 0;  // bit 0 x, 1 y, 2 z
        bool isLocal = false;
        bool unscaled = false;
        bool started = false;  // the start is known (a "to" tween reads it when its delay ends)
        bool applied = false;  // written at least once
        bool dead = false;     // finished or stopped; dropped after the pass
        Ease ease = Ease::EaseOutExpo;
        std::int64_t bornFrame = 0;
        float duration = 0;
        float delayLeft = 0;
        float elapsed = 0;
        Vec3 from, to;  // a value tween uses x
        std::function<void(float)> onUpdate;
    };

    GameObject* Live(std::uint64_t id) const;
    void Apply(GameObject& object, const Track& t, float share, bool done) const;
    Vec3 Read(const GameObject& object, const Track& t) const;

    Runtime& rt_;
    std::vector<Track> tracks_;
    std::vector<Track> pending_;  // started while the pass runs (from a callback): joins after it
    bool stepping_ = false;
};

}  // namespace dh::internal
