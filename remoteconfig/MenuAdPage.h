// MenuAdPage: the menu advertisement page. Only its registration is here so far: the ad manager
// reaches it through `instance` and its operations by name, and does nothing while it is absent.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class MenuAdPage : public Behaviour<MenuAdPage> {
  public:
    static inline MenuAdPage* instance = nullptr;
};

}  // namespace dh
