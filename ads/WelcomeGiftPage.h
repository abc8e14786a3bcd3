// WelcomeGiftPage: the first launch's welcome gift. The ad manager opens it before the main menu;
// claiming credits AdManager::WelcomeGiftReward once (no coins-added pop-up) and closes it, and
// closing hands back to AdManager::LoadFirstScene, which then opens the menu. It starts hidden.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class WelcomeGiftPage : public Behaviour<WelcomeGiftPage> {
  public:
    static inline WelcomeGiftPage* instance = nullptr;

    Ref<GameObject> PopUp;
    Ref<GameObject> ClaimBtn;
    Ref<Text> Desc;  // authored; not changed by code

    WelcomeGiftPage();

    void Awake() override;

    void Open();
    void claimBtnClick();
    void Close();
};

}  // namespace dh
