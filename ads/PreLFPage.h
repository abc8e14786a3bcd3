// PreLFPage: the template of the "You Crashed" second-chance page shown before a level is failed.
// Opening it reports the pre-fail page to the ad manager (so that its interstitial rule applies),
// slides the panel in and grows the close button in. The screen that uses it decides what the watch
// button does beyond hiding the page (the rewarded video and the resume), and which level-fail page
// Close opens (LevelFailPage). It starts hidden.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class PreLFPage : public Behaviour<PreLFPage> {
public:
    static inline PreLFPage* instance = nullptr;

    Ref<GameObject> PopUp;               // the panel that slides in
    Ref<GameObject> CloseBtn;            // grows in after half a second
    Ref<Text> Desc;
    Ref<GameObject> WatchToContinueBtn;
    Ref<GameObject> LevelFailPage;       // what Close opens: the using screen's level-fail page

    PreLFPage();

    void Awake() override;

    void Open();
    void Close();
    void WatchVideoBtnClick();
};

}  // namespace dh
