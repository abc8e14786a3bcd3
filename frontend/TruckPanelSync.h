// Brings up the paint panel of the truck on the stand: the vehicle page's browse buttons call
// ShowDisplayedPanel after the handler's own browse, which only takes the previous truck's panel
// away.
#pragma once

#include "frontend/CarSelectionHandler.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace dh {

class TruckPanelSync : public Behaviour<TruckPanelSync> {
  public:
    Ref<CarSelectionHandler> handler;

    TruckPanelSync() { Operation("ShowDisplayedPanel", &TruckPanelSync::ShowDisplayedPanel); }

    void ShowDisplayedPanel();
};

}  // namespace dh
