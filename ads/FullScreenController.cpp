// The first launch's full-screen switch.
#include "ads/FullScreenController.h"

#include "platform/runtime/Runtime.h"
#include "platform/store/PrefsStore.h"

namespace dh {

namespace {
void SetFullScreen(bool on) {
    if (Runtime* rt = Runtime::Current()) rt->fullScreen = on;
}
}  // namespace

FullScreenController::FullScreenController() {
    Operation("ShowFullScreen", &FullScreenController::ShowFullScreen);
}

void FullScreenController::Awake() {
    if (Prefs::GetInt(kEnableFullScreen, 0) != 0) return;
    SetFullScreen(false);
    // Goes by the name registered in the constructor; the two strings must match.
    Invoke("ShowFullScreen", 1);
}

void FullScreenController::ShowFullScreen() {
    SetFullScreen(true);
    // Written only once the mode is back on, so a game closed within that second repeats the
    // switch next launch.
    Prefs::SetInt(kEnableFullScreen, 1);
}

}  // namespace dh
