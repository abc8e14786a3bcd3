// Hiding under pages.
#include "platform/ui/HideUnderPages.h"

#include "platform/ui/PageStack.h"

namespace dh {

void HideUnderPages::LateUpdate() {
    for (const Ref<GameObject>& target : targets) {
        if (!target) continue;
        const bool show = !ui::Covered(*target);
        // Covered does not need the target active, so one hidden here is shown again once
        // uncovered.
        if (target->activeSelf() != show) target->SetActive(show);
    }
}

}  // namespace dh
