// CoinsAddedPopUp: confirms a coin grant with a thank-you line and the amount, and offers another
// rewarded video for a fixed extra amount (AdManager::RewardToWatchAnotherVideo). It starts hidden;
// opening it again while shown replaces its texts and restarts its motion.
#pragma once

#include "ads/AdManager.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class CoinsAddedPopUp : public Behaviour<CoinsAddedPopUp> {
  public:
    static inline CoinsAddedPopUp* instance = nullptr;

    Ref<GameObject> PopUp;     // the panel that drops in
    Ref<GameObject> CloseBtn;  // grows in after 2.5 s
    Ref<Text> Desc;            // the thank-you line
    Ref<Text> RewardDesc;      // the amount line

    CoinsAddedPopUp();

    void Awake() override;

    // `rewardType` picks the thank-you line (it is a description kind, whatever its name says).
    void Open(int Coins, AdManager::RewardDescType rewardType);
    void Close();
    void WatchVideoClick();

    // The thank-you line of a description kind; null where the line is left as it was.
    static const char* ThankYouLine(AdManager::RewardDescType type);
};

}  // namespace dh
