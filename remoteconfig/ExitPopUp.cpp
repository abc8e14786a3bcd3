// The Back key's table and the exit dialog's motion.
#include "remoteconfig/ExitPopUp.h"

#include "ads/AdManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tween.h"
#include "remoteconfig/WebViewController.h"

namespace dh {

// The names under which bindings can call these handlers; a binding has to spell them the same
// way.
ExitPopUp::ExitPopUp() {
    Operation("YesClick", &ExitPopUp::YesClick);
    Operation("NoClick", &ExitPopUp::NoClick);
}

void ExitPopUp::Update() {
    if (!CurrentInput().backKeyDown()) return;
    const AdManager* am = AdManager::instance;
    WebViewController* web = WebViewController::instance;
    // Without an AdManager the game counts as offline.
    const bool online = am && am->isWifi_OR_Data_Availble();
    const bool pageShowing = web && (web->showWebView || web->showExitView);
    if (!online && !pageShowing) {
        if (isNativeExtiOpened) CloseDialog();
        else OpenDialog();
        return;
    }
    // Reached when online or with a page showing. An open dialog is dealt with first, so one Back
    // press closes just the dialog and leaves the page for the next press.
    if (isNativeExtiOpened) {
        CloseDialog();
    } else if (am && !am->ExitLink.empty() && web) {
        web->BackPressedAction();
    } else {
        OpenDialog();
    }
}

void ExitPopUp::CloseDialog() {
    if (ExitInNoNet) ExitInNoNet->SetActive(false);
    isNativeExtiOpened = false;
}

void ExitPopUp::OpenDialog() {
    if (ExitInNoNet) ExitInNoNet->SetActive(true);
    // Tweens left from an earlier opening are stopped before the positions and scales are reset,
    // or they would go on moving the objects.
    for (GameObject* o : {PopUp.get(), YesBtn.get(), NoBtn.get()})
        if (o) Tween::Stop(*o);
    // The dialog moves on real time: Back may come while a level is paused, and a dialog waiting
    // off-screen for the clock would be no dialog at all.
    if (GameObject* panel = PopUp.get()) {
        // The tween starts at y 1000 and ends where the panel stands, so the panel is put at its
        // resting place first; an interrupted move could have left it elsewhere.
        panel->transform().localPosition = {0, 0, 0};
        Tween::MoveFrom(*panel, TweenArgs().Y(1000).Time(0.4f).IsLocal(true).Ease(Ease::Spring).IgnoreTimeScale(true));
    }
    // "Yes" starts to grow at 0.4 s, just as the panel's move ends, and "No" at 0.5 s; with 0.5 s
    // each, the last one is done at 1.0 s.
    const struct {
        GameObject* button;
        float delay;
    } buttons[] = {{YesBtn.get(), 0.4f}, {NoBtn.get(), 0.5f}};
    for (const auto& b : buttons) {
        if (!b.button) continue;
        b.button->transform().localScale = {1, 1, 1};
        Tween::ScaleFrom(*b.button,
                         TweenArgs().X(0).Y(0).Time(0.5f).Delay(b.delay).Ease(Ease::Spring).IgnoreTimeScale(true));
    }
    isNativeExtiOpened = true;
}

void ExitPopUp::YesClick() {
    // Only raises a request on the current Runtime; the dialog stays as it is, and with no Runtime
    // nothing happens.
    if (Runtime* rt = Runtime::Current()) rt->quitRequested = true;
}

void ExitPopUp::NoClick() {
    if (ExitInNoNet) ExitInNoNet->SetActive(false);
    isNativeExtiOpened = false;
}

}  // namespace dh
