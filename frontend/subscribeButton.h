// A button action of the main menu that does nothing: the subscribe button's place holder, kept so
// the content can bind it.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class subscribeButton : public Behaviour<subscribeButton> {
  public:
    subscribeButton() { Operation("SubscribeClick", &subscribeButton::SubscribeClick); }
    void SubscribeClick() {}
};

}  // namespace dh
