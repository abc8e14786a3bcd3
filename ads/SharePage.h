// SharePage: the pop-up that asks the player to share the game. Only its registration is here so far: the ad
// manager reaches it through `instance` and its operations by name, and does nothing while it is absent.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class SharePage : public Behaviour<SharePage> {
  public:
    static inline SharePage* instance = nullptr;
};

}  // namespace dh
