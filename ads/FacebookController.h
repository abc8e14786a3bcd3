// FacebookController: signs the player in to the social network with the read permissions `perms`
// and shares the game's link (AdManager::ShareUrl) through it; the results are only logged. When it
// is created it initialises the service, or reports an app activation when the service already is.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/sdk/AnswerRelay.h"
#include "platform/sdk/Facebook.h"

namespace dh {

class FacebookController : public Behaviour<FacebookController> {
public:
    static inline FacebookController* instance = nullptr;

    std::vector<std::string> perms{"public_profile", "public_profile", "email"};

    FacebookController();
    FacebookController(const FacebookController& other);

    void Awake() override;
    void OnDestroy() override;

    void FBLogIn();
    void FBLogOut();
    void FBShare();

private:
    void InitCallback();
    static void OnHideUnity(bool isGameShown);
    static void AuthCallback(const sdk::FacebookLoginResult& result);
    static void ShareCallback(const sdk::FacebookShareResult& result);

    sdk::AnswerRelay answers_;
};

}  // namespace dh
