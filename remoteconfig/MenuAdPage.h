// MenuAdPage: the menu advertisement page. The ad manager reaches it through `instance` and calls its
// operation "Open" by name, so that it needs nothing of the class but its registration; while there is no
// instance the call does nothing, and an operation it lacks is logged as an error.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class MenuAdPage : public Behaviour<MenuAdPage> {
  public:
    static inline MenuAdPage* instance = nullptr;
    void Awake() override { ClaimSingleton(instance, *this); }
};

}  // namespace dh
