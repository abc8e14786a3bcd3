// SharePage: the pop-up that asks the player to share the game. The ad manager reaches it through `instance`
// and calls its operation "Open" by name, so that it needs nothing of the class but its registration; while
// there is no instance the call does nothing, and an operation it lacks is logged as an error.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class SharePage : public Behaviour<SharePage> {
  public:
    static inline SharePage* instance = nullptr;
};

}  // namespace dh
