// Animation: plays clips by name on its object's parts — "WalkNew", "RunNew", "DieNew" on a
// creature. Play cuts to a clip, CrossFade blends into it; either leaves a clip already playing
// alone. Time runs in scaled game time (a paused game freezes it) times `speed`, advanced in the
// component's Update. A runtime that nothing draws (RuntimeConfig::drawn) keeps the play time and
// the events but leaves the parts unposed: only a picture shows them.
//
//   auto& anim = dino->AddComponent<Animation>();
//   anim.AddClip(walk);
//   anim.AddClip(die);
//   anim.clip = "WalkNew";  // starts with the object
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/internal/ClipPlayer.h"
#include "platform/runtime/Component.h"

namespace dh {

class Animation : public Behaviour<Animation> {
public:
    std::string clip;  // played from Start when playAutomatically and nothing plays yet
    bool playAutomatically = true;
    float speed = 1;

    // A clip of the same name replaces the old one.
    void AddClip(std::shared_ptr<const AnimationClip> c);
    const AnimationClip* GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Unknown names log an error and return false.
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops where it is: the pose stays.
    void Stop();

    bool isPlaying() const { return player_->playing(); }
    bool IsPlaying(std::string_view name) const;
    // The clip last started ("" before any), and how far it has got (see ClipPlayer).
    std::string_view currentClip() const;
    float time() const { return player_->time(); }
    float normalizedTime() const { return player_->normalizedTime(); }

    void Start() override;
    void Update() override;

private:
    bool Begin(std::string_view name, float fade);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    Transient<internal::ClipPlayer> player_;
};

}  // namespace dh
