// The rate button.
#include "ads/RateBtnHandler.h"

#include "ads/AdManager.h"
#include "platform/store/PrefsStore.h"

namespace dh {

RateBtnHandler::RateBtnHandler() {
    Operation("RateClicked", &RateBtnHandler::RateClicked);
    Operation("SuccessCallBack", &RateBtnHandler::SuccessCallBack);
}

// Delegates to the default constructor, so the clone registers its own operations and starts
// without a connection instead of copying the original's.
RateBtnHandler::RateBtnHandler(const RateBtnHandler&) : RateBtnHandler() {}

Button* RateBtnHandler::OwnButton() {
    return gameObject().GetComponent<Button>();
}

void RateBtnHandler::OnEnable() {
    // Keeps a single connection if this runs while one is still live; a second would call
    // SuccessCallBack twice per rating.
    if (!subscription_->connected())
        *subscription_ = RatePage::RateSuccessCallBack.Connect([this] { SuccessCallBack(); });
}

void RateBtnHandler::OnDisable() {
    subscription_->Disconnect();
}

void RateBtnHandler::Start() {
    Button* button = OwnButton();
    if (!button) return;
    // The stored mark covers earlier ratings and is read once; a rating made later arrives through
    // the signal. A rated button returns before RateClicked is connected.
    if (Prefs::GetString("IsRated", "false") == "true") {
        button->interactable = false;
        return;
    }
    button->interactable = true;
    Own(button->clicked().Connect([this] { RateClicked(); }));
}

void RateBtnHandler::RateClicked() {
    if (AdManager::instance) AdManager::instance->ShowRatePopUp();
}

void RateBtnHandler::SuccessCallBack() {
    if (Button* button = OwnButton()) button->interactable = false;
}

}  // namespace dh
