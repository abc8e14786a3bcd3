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

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void RateClicked();
    void SuccessCallBack();

  private:
    Button* OwnButton();
    Transient<Connection> subscription_;  // to RatePage::RateSuccessCallBack while enabled
};

}  // namespace dh
