// SharePage: the pop-up that offers to share the game's link through the web-view plug-in. Tapping
// share marks the game as shared ("IsFBShared" "true"), makes the share call and, when the call went
// through, grants ShareCoins two seconds later. It starts hidden; its close button grows in after
// 2.5 s.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class SharePage : public Behaviour<SharePage> {
  public:
    static inline SharePage* instance = nullptr;

    Ref<GameObject> PopUp;
    Ref<GameObject> CloseBtn;
    Ref<Text> Desc;

    SharePage();

    void Awake() override;

    void Open();
    void ShareClick();
    void Close();
};

}  // namespace dh
