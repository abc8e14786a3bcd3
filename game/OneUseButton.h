// Takes its button away after the first press (the level-complete page's double coins): the
// control goes from the page, so the player is not offered what it no longer gives, and what
// `Instead` names (a line saying it was used) shows in its place.
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class OneUseButton : public Behaviour<OneUseButton> {
public:
    OneUseButton() { Operation("Spend", &OneUseButton::Spend); }
    OneUseButton(const OneUseButton&) = default;

    Ref<GameObject> Instead;  // shown once the button has gone (none: nothing)

    void Spend() {
        if (auto* b = gameObject().GetComponent<Button>()) b->interactable = false;
        gameObject().SetActive(false);
        if (Instead) Instead->SetActive(true);
    }
};

}  // namespace dh
