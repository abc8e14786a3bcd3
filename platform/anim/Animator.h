// Animator: runs an AnimatorController on its object. Game code sets the parameters
// (SetBool("open", true)); each Update takes at most one transition whose conditions hold, then
// advances the state's clip in scaled game time. Clip events call operations on the object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/internal/ClipPlayer.h"
#include "platform/runtime/Component.h"

namespace dh {

class Animator : public Behaviour<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    // An unknown parameter logs an error; GetBool then answers false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Goes to a state at once, from its start (an unknown name logs an error).
    void Play(std::string_view state, float fade = 0);

    // "" until the first Update (or Play) enters the default state.
    std::string_view currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    bool isInTransition() const { return live_->player.fading(); }
    float normalizedTime() const { return live_->player.normalizedTime(); }

    void Update() override;

private:
    struct Live {
        std::vector<std::pair<std::string, bool>> values;
        const AnimatorController* valuesOf = nullptr;  // the controller `values` were made for
        int state = -1;
        internal::ClipPlayer player;
    };
    std::vector<std::pair<std::string, bool>>& Values();
    void Enter(int state, float fade);

    Transient<Live> live_;
};

}  // namespace dh
