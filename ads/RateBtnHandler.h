// RateBtnHandler: put on any button that should open the rate pop-up. Once the game has been rated
// (now or in an earlier run) the button can no longer be pressed.
#pragma once

#include "ads/RatePage.h"
#include "platform/runtime/Component.h"

namespace dh {

class RateBtnHandler : public Behaviour<RateBtnHandler> {
  public:
    RateBtnHandler();
    RateBtnHandler(const RateBtnHandler&);  // a clone subscribes on its own
    ~RateBtnHandler() override { OnDisable(); }  // never left behind in the event

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void RateClicked();
    void SuccessCallBack();

  private:
    Button* OwnButton();
    RateSuccessEvent::Id subscription_ = 0;
};

}  // namespace dh
