// SocialBtnsController: the social follow panel. It offers one service at a time (Facebook, YouTube,
// Twitter, Instagram, in turn from the saved index "ScocialBtnType"), never one already visited
// ("FacebookUsed" … "InstagramUsed"), and nothing once all four are; a visit goes through the ad
// manager, which opens the page, marks it visited and pays the coins 2 s later. The ad manager
// opens and closes it through its peer seat, AdPeers::socialButtons; enabling its object opens it too.
#pragma once

#include <array>
#include <string>

#include "ads/AdPeers.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class SocialBtnsController : public Behaviour<SocialBtnsController>, public AdPeers::Panel {
public:
    static inline SocialBtnsController* instance = nullptr;

    // ---- fields, in the order the scene gives them ----------------------------------------------
    Ref<GameObject> FacebookBtn;
    Ref<GameObject> YoutubeBtn;
    Ref<GameObject> TwitterBtn;
    Ref<GameObject> InstagramBtn;
    Ref<Text> FBCoinsTxt;
    Ref<Text> YoutubeCoinsTxt;
    Ref<Text> TwitterCoinsTxt;
    Ref<Text> InstagramCoinsTxt;
    int FBRewardCoins = 0;
    int YoutubeRewardCoins = 0;
    int TwitterRewardCoins = 0;
    int InstagramRewardCoins = 0;
    int BtnType = 0;  // the service to try next: 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram
    bool IsFoundPossibility = false;

    static constexpr const char* kScocialBtnType = "ScocialBtnType";
    // The visited keys, in service order.
    static const std::array<std::string, 4>& UsedKeys();

    SocialBtnsController();

    void Awake() override;
    void OnEnable() override;

    void Open() override;
    void Close() override;
    void FacebookBtnClick();
    void YoutubeBtnClick();
    void TwitterBtnClick();
    void InstagramBtnClick();
    void hideAllBtns();
    void GetBtnDisplay();

private:
    GameObject* ButtonOf(int service) const;
    bool opening_ = false;  // Open shows the object: its OnEnable must not open it a second time
};

}  // namespace dh
