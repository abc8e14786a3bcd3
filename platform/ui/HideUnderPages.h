// Hides what should not show through a page's scrim: while a modal page is in front of a target
// (a level's clock, say, whose plate would poke out beside a result page's badge), the target is
// hidden, and it is shown again once no page covers it. Checked after the game's Update, so a page
// opened in a frame hides its targets before that frame is drawn.
#pragma once

#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace dh {

class HideUnderPages : public Behaviour<HideUnderPages> {
public:
    std::vector<Ref<GameObject>> targets;

    void LateUpdate() override;
};

}  // namespace dh
