// SocialBtnsController: the social follow buttons' panel. Only its registration is written so far; the
// panel itself comes with the engagement services. The ad manager reaches it through its peer seat,
// AdPeers::socialButtons, which the panel claims when it wakes as an AdPeers::Panel; until it does, the
// manager's ShowSocialBtns and HideSocialBtns do nothing.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class SocialBtnsController : public Behaviour<SocialBtnsController> {
  public:
    static inline SocialBtnsController* instance = nullptr;
    void Awake() override { ClaimSingleton(instance, *this); }
};

}  // namespace dh
