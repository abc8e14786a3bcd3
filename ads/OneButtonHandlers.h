// The one-button handlers: put one on any button to make it a social visit (FBLikeHandler,
// TwitterFollowHandler, InstagramFollowHandler, YoutubeSubscribeHandler), a share (FBShareHandler),
// or the game services' leaderboard (ShowLBHandler) or achievements screen (ShowAchHandler). At its
// first frame each attaches BuyClicked to its own button's click; the action goes through the ad
// manager and does nothing while it is absent. RewardCoins above 0 are paid 2 s after the tap.
#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace dh {

class OneButtonHandler : public Component {
public:
    void Start() override;
    // Writes its log line and performs the handler's action.
    void BuyClicked();

protected:
    OneButtonHandler();
    OneButtonHandler(const OneButtonHandler&) = default;
    virtual void Act() = 0;
};

class FBLikeHandler : public Behaviour<FBLikeHandler, OneButtonHandler> {
public:
    int RewardCoins = 0;
protected:
    void Act() override;
};

class FBShareHandler : public Behaviour<FBShareHandler, OneButtonHandler> {
public:
    int RewardCoins = 0;
protected:
    void Act() override;
};

class TwitterFollowHandler : public Behaviour<TwitterFollowHandler, OneButtonHandler> {
public:
    int RewardCoins = 0;
protected:
    void Act() override;
};

class InstagramFollowHandler : public Behaviour<InstagramFollowHandler, OneButtonHandler> {
public:
    int RewardCoins = 0;
protected:
    void Act() override;
};

class YoutubeSubscribeHandler : public Behaviour<YoutubeSubscribeHandler, OneButtonHandler> {
public:
    int RewardCoins = 0;
protected:
    void Act() override;
};

class ShowLBHandler : public Behaviour<ShowLBHandler, OneButtonHandler> {
protected:
    void Act() override;
};

class ShowAchHandler : public Behaviour<ShowAchHandler, OneButtonHandler> {
protected:
    void Act() override;
};

}  // namespace dh
