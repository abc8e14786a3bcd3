// CallbacksController: pays every coin grant of the advertising layer and the default reward of a rewarded
// video shown without a caller's own callback. Only its registration is here so far: the ad manager reaches
// it through `instance` and its operations by name, and does nothing while it is absent.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class CallbacksController : public Behaviour<CallbacksController> {
  public:
    static inline CallbacksController* instance = nullptr;
};

}  // namespace dh
