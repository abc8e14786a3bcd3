// The one-button handlers.
#include "ads/OneButtonHandlers.h"

#include "ads/AdManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Widget.h"

namespace dh {

OneButtonHandler::OneButtonHandler() {
    Operation("BuyClicked", &OneButtonHandler::BuyClicked);
}

void OneButtonHandler::Start() {
    if (Button* button = gameObject().GetComponent<Button>()) {
        // BuyClicked is attached here in Start, so taps before the first frame do not reach the
        // handler.
        button->AddListener([this] { BuyClicked(); });
    } else {
        LogError("------ ", TypeName(), " on ", gameObject().name, ": no button to attach to");
    }
}

void OneButtonHandler::BuyClicked() {
    Log("------ ", TypeName(), " BuyClicked");
    // Act is the only part a derived handler supplies; the log line above is written even when no
    // ad manager exists and Act does nothing.
    Act();
}

namespace {
// Looked up at each tap and never stored, so a handler created before the manager works once there
// is one.
AdManager* Manager() {
    return AdManager::instance;
}
}  // namespace

void FBLikeHandler::Act() {
    if (AdManager* am = Manager()) am->FBLike(RewardCoins);
}

void FBShareHandler::Act() {
    // The reward travels with the call, whereas SharePage passes 0 and starts its own payment.
    if (AdManager* am = Manager()) am->FacebookShare(RewardCoins);
}

void TwitterFollowHandler::Act() {
    if (AdManager* am = Manager()) am->TwitterFollow(RewardCoins);
}

void InstagramFollowHandler::Act() {
    if (AdManager* am = Manager()) am->InstagramFollow(RewardCoins);
}

void YoutubeSubscribeHandler::Act() {
    if (AdManager* am = Manager()) am->YoutubeSubscribe(RewardCoins);
}

void ShowLBHandler::Act() {
    if (AdManager* am = Manager()) am->ShowLeaderBoards();
}

void ShowAchHandler::Act() {
    if (AdManager* am = Manager()) am->ShowAchievements();
}

}  // namespace dh
