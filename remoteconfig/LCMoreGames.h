// LCMoreGames: the more-games panel shown with the level-complete page: one picture button at a
// time, each opening the store page of one of the publisher's games, the next game at each opening
// and across runs ("LastShownMGIndex"), starting over after the last. The configuration reader puts
// the downloaded pictures on the buttons once the last of them has arrived (CreateMGList); the ad
// manager opens and closes the panel through its peer seat (AdPeers::moreGames). It lives on the
// first scene's kept object, so the pictures wait for the level there.
#pragma once

#include <vector>

#include "ads/AdPeers.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class LCMoreGames : public Behaviour<LCMoreGames>, public AdPeers::Panel {
  public:
    static inline LCMoreGames* instance = nullptr;
    static constexpr const char* kLastShownMGIndex = "LastShownMGIndex";

    std::vector<Ref<GameObject>> MGList;  // the buttons, each with a picture, in index order
    bool IsCreatedMGList = false;

    LCMoreGames();

    void Awake() override;

    void CreateMGList(int count);
    void Open() override;
    void Close() override;
    void MGBtnClick(int index);

    int MgListCount() const { return MgListCount_; }

  private:
    int MgListCount_ = 0;  // how many buttons carry a picture
};

}  // namespace dh
