// The ad manager's start-up gate: the welcome gift on the very first launch (the menu waits for its
// page to close), then the main menu once, at once when the menu advertisement's image is there and
// after 8 s when it is not; and on the first arrival in the menu, the menu advertisement.
#include "ads/AdManager.h"

#include "ads/AdManagerDetail.h"
#include "ads/AdPeers.h"
#include "ads/WelcomeGiftPage.h"
#include "platform/runtime/Log.h"
#include "platform/store/PrefsStore.h"

namespace dh {

using namespace admanager;

void AdManager::LoadFirstScene() {
    Log("------- LoadFirstScene");
    if (Loading) Loading->SetActive(false);
    if (!Prefs::HasKey(kIsGotWelcomeGift)) {
        Log("------Give welcome gift");
        Prefs::SetString(kIsGotWelcomeGift, "true");
        if (WelcomeGiftPage::instance) {
            WelcomeGiftPage::instance->Open();
            return;
        }
        // The page calls back here when it closes; without it nothing would, and the game would
        // never leave the first scene.
        LogError("------ WelcomeGiftPage missing, opening the menu");
    }
    if (IsMenuLoaded) return;
    Log("------OpenMenuScene");
    if (Loading) Loading->SetActive(true);
    StartCoroutine(OpenMenuScene(menuAdImg ? 0.0f : kMenuWaitWithoutAdImage, false));
}

Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    co_await Wait(waitTime);
    if (IsMenuLoaded) co_return;
    Log("-------- CallToOpenMenuScene IsFromXml=", IsFromXml);
    Scenes::Load(kMenuSceneIndex);
    IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(std::string_view sceneName) {
    Log("------ OnSceneLoaded ", sceneName, " mode=Single");
    Runtime* rt = Runtime::Current();
    if (!rt || rt->SceneIndex(sceneName) != kMenuSceneIndex) return;
    if (Loading) Loading->SetActive(false);
    if (SlotOn(0) && menuAdImg && !IsMenuAdOpened && AdPeers::menuAdPage) {
        AdPeers::menuAdPage->Open();
        IsMenuAdOpened = true;
    }
}

}  // namespace dh
