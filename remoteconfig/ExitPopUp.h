// ExitPopUp: the Back key, on every scene. Online, or while a page of the web-view plug-in shows,
// Back closes the in-game exit dialog if it is open, else goes to the web-view bridge (which hides
// the page showing or shows the exit page) when there is an exit page, else opens the dialog.
// Offline with no page showing it opens and closes the dialog. The dialog's "Yes" quits the game,
// "No" closes it. It lives on the first scene's kept object; the dialog (ExitInNoNet) is its child.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class ExitPopUp : public Behaviour<ExitPopUp> {
  public:
    static inline ExitPopUp* instance = nullptr;

    Ref<GameObject> ExitInNoNet;  // the dialog's root
    Ref<GameObject> PopUp;        // its panel
    Ref<GameObject> YesBtn;
    Ref<GameObject> NoBtn;

    ExitPopUp();

    void Awake() override { ClaimSingleton(instance, *this); }
    void Update() override;

    void YesClick();
    void NoClick();

    bool DialogOpen() const { return isNativeExtiOpened; }

  private:
    void OpenDialog();
    void CloseDialog();

    bool isNativeExtiOpened = false;
};

}  // namespace dh
