// WelcomeGiftPage: the first launch's welcome-gift pop-up. The ad manager reaches it through `instance`
// and calls its operation "Open" by name, so that it needs nothing of the class but its registration;
// while there is no instance the gate goes on to the menu, and an operation it lacks is logged as an
// error. When the page closes it calls AdManager::LoadFirstScene, which then opens the menu.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class WelcomeGiftPage : public Behaviour<WelcomeGiftPage> {
  public:
    static inline WelcomeGiftPage* instance = nullptr;
};

}  // namespace dh
