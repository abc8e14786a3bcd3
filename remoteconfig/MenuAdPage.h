// MenuAdPage: the menu advertisement, a full-screen picture shown once per run when the main menu
// first opens with the picture downloaded. The ad manager opens it through its peer seat
// (AdPeers::menuAdPage); after menuAdDelay seconds the page shows, the picture fades in over a second
// of real time and the close button grows in after 2.5 s, so the advertisement is seen before it
// can be closed. A tap on the picture opens the advertisement's link and closes the page.
//
// The page lives in the menu scene and the picture may have arrived before it: it takes the
// downloaded picture when it wakes as well as when the reader hands it over.
#pragma once

#include "ads/AdPeers.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Singleton.h"
#include "platform/ui/Widget.h"

namespace dh {

class MenuAdPage : public Behaviour<MenuAdPage>, public AdPeers::Panel {
  public:
    static inline MenuAdPage* instance = nullptr;

    Ref<Image> MenuAdImg;      // shows the ad manager's menuAdImg
    Ref<GameObject> CloseBtn;  // grows in 2.5 s after the page shows

    MenuAdPage();

    void Awake() override;

    // Shows the page after the ad manager's menuAdDelay seconds.
    void Open() override;
    void Close() override;
    void SetMenuAdTexture();
    void showMenuAd();
    void MenuAdClick();
};

}  // namespace dh
