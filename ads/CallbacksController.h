// CallbacksController: pays every coin grant of the advertising layer and the default reward of a rewarded
// video shown without a caller's own callback. The ad manager reaches it through `instance` and calls its
// operation "VideoRewardCallback" (bool) by name, so that it needs nothing of the class but its
// registration; while there is no instance the call does nothing, and an operation it lacks is logged as an
// error.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class CallbacksController : public Behaviour<CallbacksController> {
  public:
    static inline CallbacksController* instance = nullptr;
};

}  // namespace dh
