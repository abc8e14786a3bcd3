// Vehicle page: the paint panel of the displayed truck.
#include "frontend/TruckPanelSync.h"

namespace dh {

void TruckPanelSync::ShowDisplayedPanel() {
    if (!handler) return;
    const int shown = CarSelectionHandler::carIndex;
    if (shown >= 0 && shown < static_cast<int>(handler->TextureIconGroup.size()))
        if (GameObject* panel = handler->TextureIconGroup[static_cast<std::size_t>(shown)])
            panel->SetActive(true);
}

}  // namespace dh
