// Makes its button stop taking presses after the first one (the level-complete page's double coins).
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/ui/Widget.h"

namespace dh {

class OneUseButton : public Behaviour<OneUseButton> {
public:
    OneUseButton() { Operation("Spend", &OneUseButton::Spend); }
    OneUseButton(const OneUseButton&) = default;
    void Spend() {
        if (auto* b = gameObject().GetComponent<Button>()) b->interactable = false;
    }
};

}  // namespace dh
