// RatePage: the pop-up that asks the player for a star rating. Four or five stars lead to the game's
// store page (and RateCoins, two seconds later); fewer stars only thank the player. Either way the
// game is marked as rated ("IsRated" "true") and RateSuccessCallBack is raised. It starts hidden.
#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Signal.h"
#include "platform/ui/Widget.h"

namespace dh {

// Hears that the player has rated the game.
using RateSuccessCheck = std::function<void()>;

class RatePage : public Behaviour<RatePage> {
  public:
    static inline RatePage* instance = nullptr;
    // Raised whenever the player has rated, by either button (slots are RateSuccessCheck handlers).
    static inline Signal<> RateSuccessCallBack;

    Ref<GameObject> PopUp;                   // the panel that drops in
    std::vector<Ref<GameObject>> FillStars;  // the filled-star images, first star first
    Ref<GameObject> RateBtn;                 // to the store; shown for four stars or more
    Ref<GameObject> ThankYouBtn;             // only thanks; shown for fewer than four
    Ref<Text> Desc;

    RatePage();

    void Awake() override;

    void Open();
    void StarClick(int StarCount);
    void RateClick();
    void ThankYouClick();
    void Close();
};

}  // namespace dh
