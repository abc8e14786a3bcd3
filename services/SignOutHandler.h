// SignOutHandler: put on a button that signs the player out of the game services. At its first frame
// it attaches to its own button's click; without the game-services controller a press does nothing.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class SignOutHandler : public Behaviour<SignOutHandler> {
public:
    SignOutHandler();

    void Start() override;
    void SignOutClicked();
};

}  // namespace dh
