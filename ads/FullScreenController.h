// FullScreenController: on the first launch only ("EnableFullScreen" still 0), turns full-screen mode
// off when it is created and on 1 s later, then writes 1 under "EnableFullScreen". Later launches
// leave the display as it is.
#pragma once

#include "platform/runtime/Component.h"

namespace dh {

class FullScreenController : public Behaviour<FullScreenController> {
public:
    static constexpr const char* kEnableFullScreen = "EnableFullScreen";

    FullScreenController();

    void Awake() override;
    void ShowFullScreen();
};

}  // namespace dh
