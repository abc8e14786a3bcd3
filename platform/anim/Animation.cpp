// Clip playback by name.
#include "platform/anim/Animation.h"

#include "platform/anim/internal/ClipTargets.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh {

// Keeps a set of clips with unique names and hands one at a time to player_. Play and CrossFade
// both go through Begin and differ in the fade alone; Update then advances the player by scaled
// time and passes the clip's events to the game object as messages. Null clips are dropped here,
// so the lookups can read each name unchecked.
void Animation::AddClip(std::shared_ptr<const AnimationClip> c) {
    if (!c) return;
    for (auto& existing : clips_) {
        if (existing->name == c->name) {
            existing = std::move(c);
            return;
        }
    }
    clips_.push_back(std::move(c));
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

bool Animation::Begin(std::string_view name, float fade) {
    for (const auto& c : clips_) {
        if (c->name != name) continue;
        // Compares the clip itself, not its name: callers may ask every frame without restarting
        // it, while a replacement added under the same name does start.
        if (player_->clip() == c && player_->playing()) return true;  // already on it
        player_->Start(c, gameObject(), fade);
        return true;
    }
    LogError("The animation state ", name, " could not be played because it couldn't be found! (",
             gameObject().name, ")");
    return false;
}

bool Animation::Play(std::string_view name) { return Begin(name, 0); }

bool Animation::CrossFade(std::string_view name, float fadeLength) { return Begin(name, fadeLength > 0 ? fadeLength : 0); }

void Animation::Stop() { player_->Stop(); }

bool Animation::IsPlaying(std::string_view name) const {
    return player_->playing() && player_->clip() && player_->clip()->name == name;
}

std::string_view Animation::currentClip() const {
    return player_->clip() ? std::string_view(player_->clip()->name) : std::string_view{};
}

void Animation::Start() {
    // A clip already started by other code before this point is left alone.
    if (playAutomatically && !clip.empty() && !player_->clip()) Play(clip);
}

void Animation::Update() {
    // Where nothing is drawn the parts' poses show nowhere: play time and events go on alone.
    const Runtime* rt = Runtime::Current();
    const bool pose = !rt || rt->config().drawn;
    player_->Advance(
        Time::deltaTime() * speed, gameObject(),
        [this](const AnimationEvent& e) {
            gameObject().SendMessage(e.operation, e.argument);
            // Checked after the message, since the operation it calls may have disabled this
            // component or destroyed the object.
            return isActiveAndEnabled() && !internal::GoingAway(gameObject());
        },
        pose);
}

}  // namespace dh
