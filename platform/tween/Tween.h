// Tweens on objects, for page widgets and scene objects alike, through the object's transform:
//
//     Tween::MoveFrom(panel, TweenArgs().X(-800).Time(0.5f).Ease(Ease::Spring));   // slides in from x −800
//     Tween::ScaleFrom(popup, {{"x", 0}, {"y", 0}, {"time", 0.3}, {"easetype", "easeOutExpo"}});
//     Tween::ValueTo(counter, TweenArgs().From(0).To(250).OnUpdate([&](float v) { ShowScore(v); }));
//
// A "from" tween puts the object at its start at once (so it waits there through its delay) and
// moves it back to where it was; a "to" tween starts from wherever the object is when its delay ends.
// Only the axes named are touched. One tween of each kind (move, scale, value) runs per object: a new
// one replaces the one running. A tween lands exactly on its target on its last frame, stands still
// at time scale 0 unless it ignores the time scale, and stops without touching its object once the
// object is destroyed or made inactive. A tween on an inactive object, or with no axis (no from and
// to for a value), is logged and not started.
//
// Tweens run as one system per Runtime (a late system, added on first use) rather than as components
// on their objects: they run after every LateUpdate, so a tween has the last word on the transform
// that is drawn that frame; the object's components stay what the game gave it, so GetComponent,
// SendMessage and Instantiate of an object mid-tween see no tween state; and all tweens sit in one
// array stepped in one pass, which allocates nothing once it has grown to the number running. The
// system knows objects by id and looks them up each frame, so it never reaches an object that is gone.
#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/TweenArgs.h"

namespace dh {

class GameObject;

namespace Tween {
// The object starts at the position named by x / y / z (world, or local with islocal) and moves to
// where it is now.
void MoveFrom(GameObject& object, const TweenArgs& args);
// The object's local scale goes from what it is to x / y / z.
void ScaleTo(GameObject& object, const TweenArgs& args);
// The object's local scale starts at x / y / z and goes back to what it is now.
void ScaleFrom(GameObject& object, const TweenArgs& args);
// A float goes from `from` to `to`; onupdate hears each frame's value. It belongs to the object: it
// stops when the object goes, and Stop(object) stops it.
void ValueTo(GameObject& object, const TweenArgs& args);
// Stops every tween of the object where it is.
void Stop(GameObject& object);

// The same with a pointer (a Ref field); a null object is logged and ignored.
void MoveFrom(GameObject* object, const TweenArgs& args);
void ScaleTo(GameObject* object, const TweenArgs& args);
void ScaleFrom(GameObject* object, const TweenArgs& args);
void ValueTo(GameObject* object, const TweenArgs& args);
void Stop(GameObject* object);
}  // namespace Tween

}  // namespace dh
