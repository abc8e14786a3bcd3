// AnimatorController: a state machine as data — named bool parameters, states that play a clip,
// and transitions taken when their conditions hold. Shared read-only by the Animators using it.
//
//   auto gate = std::make_shared<AnimatorController>();
//   gate->Bool("open")
//       .State("Closed")
//       .State("Opening", openClip)  // not looping: holds its last frame, the gate stays open
//       .State("Closing", closeClip)
//       .Transition("Closed", "Opening", {{"open", true}})
//       .Transition("Opening", "Closing", {{"open", false}})
//       .Transition("Closing", "Opening", {{"open", true}});
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace dh {

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the pose is held as it is
    float speed = 1;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    std::string from;  // a state's name, or "*" for any state but `to`
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float duration = 0;   // cross-fade seconds
    float exitTime = -1;  // ≥ 0: waits until the state's normalised time reaches it as well
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // tried in this order; the first that holds is taken
    std::string defaultState;                     // "": the first state

    AnimatorController& Bool(std::string name, bool defaultValue = false);
    AnimatorController& State(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1);
    AnimatorController& Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions = {},
                                   float duration = 0, float exitTime = -1);

    const AnimatorState* FindState(std::string_view name) const;
    int StateIndex(std::string_view name) const;  // −1 when there is none
    const AnimatorParameter* FindParameter(std::string_view name) const;
    // What does not fit together (unknown states or parameters, no states), or "".
    std::string Check() const;
};

}  // namespace dh
