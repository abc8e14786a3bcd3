// WelcomeGiftPage: the first launch's welcome-gift pop-up. Only its registration is here so far: the ad
// manager reaches it through `instance` and its operations by name, and does nothing while it is absent.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class WelcomeGiftPage : public Behaviour<WelcomeGiftPage> {
  public:
    static inline WelcomeGiftPage* instance = nullptr;
};

}  // namespace dh
