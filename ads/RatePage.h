// RatePage: the pop-up that asks the player for a star rating. Four or five stars lead to the game's
// store page (and RateCoins, two seconds later); fewer stars only thank the player. Either way the
// game is marked as rated ("IsRated" "true") and RateSuccessCallBack is raised. It starts hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

// Hears that the player has rated the game.
using RateSuccessCheck = std::function<void()>;

// A main-thread event of RateSuccessCheck handlers. A handler may add or remove handlers while it
// runs: a handler removed during a raise is not called after its removal, one added is called from
// the next raise on.
class RateSuccessEvent {
  public:
    using Id = std::uint64_t;
    Id Add(RateSuccessCheck handler) {
        handlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    void Remove(Id id) { std::erase_if(handlers_, [id](const auto& h) { return h.first == id; }); }
    void Raise();
    std::size_t Count() const { return handlers_.size(); }

  private:
    std::vector<std::pair<Id, RateSuccessCheck>> handlers_;
    Id next_ = 1;
};

class RatePage : public Behaviour<RatePage> {
  public:
    static inline RatePage* instance = nullptr;
    static inline RateSuccessEvent RateSuccessCallBack;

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
