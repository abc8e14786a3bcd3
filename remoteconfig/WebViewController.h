// WebViewController: the bridge to the web-view plug-in and the system's toast. Only its registration is here
// so far: the ad manager reaches it through `instance` and its operations by name, and does nothing while it
// is absent.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class WebViewController : public Behaviour<WebViewController> {
  public:
    static inline WebViewController* instance = nullptr;
};

}  // namespace dh
