// The more-games panel.
#include "remoteconfig/LCMoreGames.h"

#include "ads/AdManager.h"
#include "platform/runtime/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Widget.h"
#include "remoteconfig/DocumentLinks.h"

namespace dh {

LCMoreGames::LCMoreGames() {
    Operation("Open", &LCMoreGames::Open);
    Operation("Close", &LCMoreGames::Close);
    Operation("MGBtnClick", &LCMoreGames::MGBtnClick);
}

void LCMoreGames::Awake() {
    ClaimSingleton(instance, *this);
    ClaimSingleton(AdPeers::moreGames, *this);
    IsCreatedMGList = false;
    // Hidden last, after both seats are claimed, so the panel can be reached through them while
    // inactive.
    gameObject().SetActive(false);
}

// The count is kept as given, even without an AdManager, and sets where Open starts over. Pictures
// are matched to buttons by index; one without a button is logged and the rest still go on.
void LCMoreGames::CreateMGList(int count) {
    MgListCount_ = count;
    IsCreatedMGList = true;
    const AdManager* am = AdManager::instance;
    if (!am) return;
    for (std::size_t i = 0; i < am->MgImgList.size(); ++i) {
        if (i >= MGList.size() || !MGList[i]) {
            LogError("LCMoreGames: no button for more-games picture ", i);
            continue;
        }
        if (Image* picture = MGList[i]->GetComponent<Image>()) picture->texture = am->MgImgList[i];
    }
}

void LCMoreGames::Open() {
    const AdManager* am = AdManager::instance;
    if (!am || am->MgImgList.empty()) return;
    gameObject().SetActive(true);
    // All buttons are hidden first, so that at most the one chosen below shows.
    for (const Ref<GameObject>& button : MGList)
        if (button) button->SetActive(false);
    if (MGList.empty()) return;
    // The next game after the last one shown; a saved index that is no button's (written by hand,
    // or left by a longer list) starts over at the first.
    const long long next = static_cast<long long>(Prefs::GetInt(kLastShownMGIndex, -1)) + 1;
    // The sum is made in long long so that a saved value of the largest int can't overflow. With
    // three pictures, nothing saved gives -1 + 1 = 0, a saved 1 gives 2, and a saved 2 gives 3,
    // which is out of range and becomes 0.
    const int index = next >= 0 && next < MgListCount_ ? static_cast<int>(next) : 0;
    if (index < static_cast<int>(MGList.size()) && MGList[static_cast<std::size_t>(index)])
        MGList[static_cast<std::size_t>(index)]->SetActive(true);
    // Saved even when that index has no button, so the next opening moves on instead of stopping
    // at the gap.
    Prefs::SetInt(kLastShownMGIndex, index);
}

void LCMoreGames::MGBtnClick(int index) {
    const AdManager* am = AdManager::instance;
    // Checked against the list of links itself, not MgListCount_, since that is the list indexed
    // below.
    if (!am || index < 0 || index >= static_cast<int>(am->MgLinkToList.size())) {
        LogError("LCMoreGames: no link for more-games button ", index);
        return;
    }
    doclinks::Open(am->MgLinkToList[static_cast<std::size_t>(index)]);
}

void LCMoreGames::Close() { gameObject().SetActive(false); }

}  // namespace dh
