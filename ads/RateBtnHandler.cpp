// The rate button.
#include "ads/RateBtnHandler.h"

#include "ads/AdManager.h"
#include "platform/store/PrefsStore.h"

namespace dh {

RateBtnHandler::RateBtnHandler() {
    Operation("RateClicked", &RateBtnHandler::RateClicked);
    Operation("SuccessCallBack", &RateBtnHandler::SuccessCallBack);
}

RateBtnHandler::RateBtnHandler(const RateBtnHandler&) : RateBtnHandler() {}

Button* RateBtnHandler::OwnButton() {
    return gameObject().GetComponent<Button>();
}

void RateBtnHandler::OnEnable() {
    if (subscription_ == 0) subscription_ = RatePage::RateSuccessCallBack.Add([this] { SuccessCallBack(); });
}

void RateBtnHandler::OnDisable() {
    if (subscription_ != 0) RatePage::RateSuccessCallBack.Remove(subscription_);
    subscription_ = 0;
}

void RateBtnHandler::Start() {
    Button* button = OwnButton();
    if (!button) return;
    if (Prefs::GetString("IsRated", "false") == "true") {
        button->interactable = false;
        return;
    }
    button->interactable = true;
    button->AddListener([this] { RateClicked(); });
}

void RateBtnHandler::RateClicked() {
    if (AdManager::instance) AdManager::instance->ShowRatePopUp();
}

void RateBtnHandler::SuccessCallBack() {
    if (Button* button = OwnButton()) button->interactable = false;
}

}  // namespace dh
