// WebViewController: the bridge to the web-view plug-in and the system's toast. The ad manager reaches it
// through `instance` and calls its operations "ShowToastMsg" (string) and "ShowMoreGames" by name, so that
// it needs nothing of the class but its registration; while there is no instance the call does nothing, and
// an operation it lacks is logged as an error.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class WebViewController : public Behaviour<WebViewController> {
  public:
    static inline WebViewController* instance = nullptr;
    void Awake() override { ClaimSingleton(instance, *this); }
};

}  // namespace dh
