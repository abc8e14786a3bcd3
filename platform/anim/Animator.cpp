// Parameters, transitions and the state's clip.
#include "platform/anim/Animator.h"

#include "platform/anim/internal/ClipTargets.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh {

// Values are built lazily from whichever controller is set: SetBool, Play and Update all go
// through Values(), which compares the controller pointer and starts over when it differs. The
// const readers make the same comparison but change nothing. A state is an index into the
// controller's list, and Enter() is where it changes along with the player's clip. Update picks
// the state first and moves the clip afterwards, so a state entered this frame is also posed this
// frame.
std::vector<std::pair<std::string, bool>>& Animator::Values() {
    Live& l = *live_;
    // Parameters start from the controller's defaults (again if the controller is swapped).
    if (l.valuesOf != controller.get()) {
        l.values.clear();
        if (controller)
            for (const auto& p : controller->parameters) l.values.emplace_back(p.name, p.defaultValue);
        l.valuesOf = controller.get();
        // The old index means nothing in the new controller's list; below 0, the next Update
        // enters a default state.
        l.state = -1;
    }
    return l.values;
}

void Animator::SetBool(std::string_view name, bool value) {
    for (auto& [n, v] : Values()) {
        if (n == name) {
            v = value;
            return;
        }
    }
    LogError("Animator: parameter '", name, "' does not exist (", gameObject().name, ")");
}

// Being const, this cannot rebuild the values. After a controller swap it answers with the new
// controller's default until SetBool, Play or Update has run.
bool Animator::GetBool(std::string_view name) const {
    const Live& l = *live_;
    if (l.valuesOf == controller.get()) {
        for (const auto& [n, v] : l.values)
            if (n == name) return v;
    } else if (controller) {
        if (const auto* p = controller->FindParameter(name)) return p->defaultValue;
    }
    LogError("Animator: parameter '", name, "' does not exist (", gameObject().name, ")");
    return false;
}

std::string_view Animator::currentState() const {
    const Live& l = *live_;
    // The index may be used only with the controller it was set for, so a swapped controller reads
    // as no state yet.
    if (!controller || l.valuesOf != controller.get() || l.state < 0) return {};
    return controller->states[static_cast<std::size_t>(l.state)].name;
}

// `state` must be a valid index; callers check it first. Entering the current state again restarts
// its clip.
void Animator::Enter(int state, float fade) {
    live_->state = state;
    live_->player.Start(controller->states[static_cast<std::size_t>(state)].clip, gameObject(), fade);
}

void Animator::Play(std::string_view state, float fade) {
    // Must come before Enter(): a rebuild pending from a controller swap would otherwise happen in
    // the next Update and throw away the state chosen here.
    Values();
    const int i = controller ? controller->StateIndex(state) : -1;
    if (i < 0) {
        LogError("Animator: state '", state, "' does not exist (", gameObject().name, ")");
        return;
    }
    Enter(i, fade);
}

void Animator::Update() {
    if (!controller || controller->states.empty()) return;
    auto& values = Values();
    Live& l = *live_;
    if (l.state < 0) {
        const int d = controller->defaultState.empty() ? 0 : controller->StateIndex(controller->defaultState);
        Enter(d < 0 ? 0 : d, 0);
    }
    const std::string& current = controller->states[static_cast<std::size_t>(l.state)].name;
    for (const AnimatorTransition& t : controller->transitions) {
        // A "*" transition is skipped when already in its target, or it would restart that state
        // each frame while its conditions hold. A named `from` may still lead back to itself.
        if (t.from == "*" ? t.to == current : t.from != current) continue;
        // Measured in whole plays: 1.5 on a looping 2 s clip waits for 3 s of play. A state
        // without a clip reports 1, so an exit time up to 1 passes at once.
        if (t.exitTime >= 0 && l.player.normalizedTime() < t.exitTime) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions) {
            // A parameter missing from the list reads as false. With no conditions at all the
            // transition holds immediately.
            bool value = false;
            for (const auto& [n, v] : values)
                if (n == c.parameter) value = v;
            if (value != c.value) {
                holds = false;
                break;
            }
        }
        if (!holds) continue;
        const int to = controller->StateIndex(t.to);
        if (to < 0) continue;  // a broken transition; Check() reports it
        Enter(to, t.duration);
        break;
    }
    // Read after the transition, so the new state's speed applies. Animator speed 2 with state
    // speed 0.5 plays at the normal rate; a negative product is held at 0 by Advance().
    const float rate = speed * controller->states[static_cast<std::size_t>(l.state)].speed;
    l.player.Advance(Time::deltaTime() * rate, gameObject(), [this](const AnimationEvent& e) {
        gameObject().SendMessage(e.operation, e.argument);
        // A handler may disable this component or destroy the object; false then drops the events
        // still waiting this frame.
        return isActiveAndEnabled() && !internal::GoingAway(gameObject());
    });
}

}  // namespace dh
