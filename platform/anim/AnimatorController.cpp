// Building and checking state machines.
#include "platform/anim/AnimatorController.h"

#include <sstream>

namespace dh {

// Setup calls append to plain lists and return the controller for chaining, without checking names
// against each other. Transitions may therefore be added before the states they mention, and
// Check() looks at the whole once it is built. Lookups scan for an exact name and give the first
// match. Bool() differs from the other two in that repeating a name updates its default.
AnimatorController& AnimatorController::Bool(std::string name, bool defaultValue) {
    for (auto& p : parameters) {
        if (p.name == name) {
            p.defaultValue = defaultValue;
            return *this;
        }
    }
    parameters.push_back({std::move(name), defaultValue});
    return *this;
}

AnimatorController& AnimatorController::State(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    states.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

// The order of these calls is the priority order: when two transitions hold in the same frame, the
// one added earlier wins.
AnimatorController& AnimatorController::Transition(std::string from, std::string to,
                                                   std::vector<AnimatorCondition> conditions, float duration,
                                                   float exitTime) {
    transitions.push_back({std::move(from), std::move(to), std::move(conditions), duration, exitTime});
    return *this;
}

// Indices stay valid while states are only appended; removing or reordering states would make an
// index held by an Animator point elsewhere.
int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `states`, so a later State() call may leave it dangling.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    const int i = StateIndex(name);
    return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Gathers all the problems it looks for instead of stopping at the first. An empty controller with
// default state "A" gives "no states; default state 'A' unknown; ".
std::string AnimatorController::Check() const {
    std::ostringstream why;
    if (states.empty()) why << "no states; ";
    if (!defaultState.empty() && !FindState(defaultState)) why << "default state '" << defaultState << "' unknown; ";
    for (const auto& t : transitions) {
        // "*" stands for a set of states and has no entry to find, so it is exempt as a source.
        if (t.from != "*" && !FindState(t.from)) why << "transition from unknown state '" << t.from << "'; ";
        if (!FindState(t.to)) why << "transition to unknown state '" << t.to << "'; ";
        for (const auto& c : t.conditions)
            if (!FindParameter(c.parameter)) why << "condition on unknown parameter '" << c.parameter << "'; ";
    }
    return why.str();
}

}  // namespace dh
