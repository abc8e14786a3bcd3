// MenuAdPage: the menu advertisement page, shown once per run when the main menu loads. Only its
// registration is written so far; the page itself comes with the remote configuration. The ad manager
// reaches it through its peer seat, AdPeers::menuAdPage, which the page claims when it wakes as an
// AdPeers::Panel; until it does, the manager opens nothing.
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
