// The game's door to the tweens: finds the current runtime's tween system and hands it the work.
#include "platform/tween/Tween.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/internal/TweenSystem.h"

namespace dh::Tween {
namespace {

using internal::TweenFrom;
using internal::TweenKind;

// The running game is looked up on each call and not kept, so a tween joins the system of
// whichever runtime is current at that moment. With none, the request is logged and dropped, not
// queued.
void Begin(GameObject& object, TweenKind kind, TweenFrom from, const TweenArgs& args) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        LogError("Tween on '", object.name, "' not started: no game is running");
        return;
    }
    // The first use for a runtime also creates its system and registers the late step. Start may
    // still refuse the tween, with its own log line.
    internal::TweenSystem::Of(*rt).Start(object, kind, from, args);
}

// Hands the pointer back unchanged so that callers can test it in their condition.
GameObject* Checked(GameObject* object, const char* what) {
    if (!object) LogError("Tween ", what, " of no object ignored");
    return object;
}

}  // namespace

void MoveFrom(GameObject& object, const TweenArgs& args) { Begin(object, TweenKind::Move, TweenFrom::Given, args); }
// With Current, the start is read only when the delay ends, so scale changes made during the delay
// count.
void ScaleTo(GameObject& object, const TweenArgs& args) { Begin(object, TweenKind::Scale, TweenFrom::Current, args); }
void ScaleFrom(GameObject& object, const TweenArgs& args) { Begin(object, TweenKind::Scale, TweenFrom::Given, args); }
void ValueTo(GameObject& object, const TweenArgs& args) { Begin(object, TweenKind::Value, TweenFrom::Given, args); }

void Stop(GameObject& object) {
    // With no game running there is nothing to stop.
    if (Runtime* rt = Runtime::Current()) internal::TweenSystem::Of(*rt).Stop(object);
}

// Dereferencing selects the reference overload, so this doesn't call itself.
void MoveFrom(GameObject* object, const TweenArgs& args) {
    if (Checked(object, "MoveFrom")) MoveFrom(*object, args);
}
void ScaleTo(GameObject* object, const TweenArgs& args) {
    if (Checked(object, "ScaleTo")) ScaleTo(*object, args);
}
void ScaleFrom(GameObject* object, const TweenArgs& args) {
    if (Checked(object, "ScaleFrom")) ScaleFrom(*object, args);
}
void ValueTo(GameObject* object, const TweenArgs& args) {
    if (Checked(object, "ValueTo")) ValueTo(*object, args);
}
void Stop(GameObject* object) {
    if (Checked(object, "Stop")) Stop(*object);
}

}  // namespace dh::Tween
