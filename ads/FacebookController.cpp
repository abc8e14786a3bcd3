// Sign-in and link sharing through the social network.
#include "ads/FacebookController.h"

#include "ads/AdManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/sdk/Services.h"

namespace dh {

FacebookController::FacebookController() {
    Operation("FBLogIn", &FacebookController::FBLogIn);
    Operation("FBLogOut", &FacebookController::FBLogOut);
    Operation("FBShare", &FacebookController::FBShare);
}

// Only perms is copied. The copy's answers_ starts fresh, so a clone opens its own relay in Awake
// and shares none of the original's pending answers.
FacebookController::FacebookController(const FacebookController& other)
    : Behaviour<FacebookController>(other), perms(other.perms) {}

void FacebookController::Awake() {
    ClaimSingleton(instance, *this);
    // Opened before Init below, because the callbacks handed to the service are made by this
    // relay.
    if (Runtime* rt = Runtime::Current()) answers_.Open(rt->mainThread());
    sdk::Facebook* fb = sdk::Services::Social();
    if (!fb) {
        LogError("Failed to Initialize the Facebook SDK: no service on this device");
        return;
    }
    // An initialised service needs only the activation report. Otherwise Init is started here and
    // the activation waits for InitCallback.
    if (fb->IsInitialized()) {
        fb->ActivateApp();
        return;
    }
    fb->Init(answers_.Relay([this] { InitCallback(); }), answers_.Relay(&FacebookController::OnHideUnity));
}

void FacebookController::OnDestroy() {
    // The Init answer holds a raw this, so the relay is closed as this object goes.
    answers_.Close();
}

void FacebookController::InitCallback() {
    sdk::Facebook* fb = sdk::Services::Social();
    // The callback alone does not mean success, so the state is asked for again before the
    // activation is reported.
    if (fb && fb->IsInitialized()) {
        fb->ActivateApp();
    } else {
        Log("Failed to Initialize the Facebook SDK");
    }
}

void FacebookController::OnHideUnity(bool isGameShown) {
    Log("-------- Facebook isGameShown=", isGameShown);
}

void FacebookController::FBLogIn() {
    sdk::Facebook* fb = sdk::Services::Social();
    if (!fb) return;
    // The call works as a toggle: a player who is already signed in is signed out, and no login
    // request follows.
    if (fb->IsLoggedIn()) {
        fb->LogOut();
        return;
    }
    fb->LogInWithReadPermissions(perms, answers_.Relay(&FacebookController::AuthCallback));
}

void FacebookController::AuthCallback(const sdk::FacebookLoginResult& result) {
    // A cancelled login, an error and an answer without a user id all end here with the same log
    // line, so that line does not tell them apart.
    if (result.cancelled || !result.error.empty() || result.userId.empty()) {
        Log("User cancelled login");
        return;
    }
    Log("-------- Facebook user id=", result.userId);
    for (const auto& permission : result.permissions) Log("-------- Facebook permission=", permission);
}

void FacebookController::FBShare() {
    sdk::Facebook* fb = sdk::Services::Social();
    if (!fb) return;
    // ShareUrl is read at each call, so a change to it reaches the next share.
    const std::string url = AdManager::instance ? AdManager::instance->ShareUrl : std::string();
    fb->ShareLink(url, "", "", answers_.Relay(&FacebookController::ShareCallback));
}

void FacebookController::ShareCallback(const sdk::FacebookShareResult& result) {
    // Cancellation is tested first, so a result that is cancelled and also carries an error is
    // logged as cancelled.
    if (result.cancelled) {
        Log("-------- ShareLink cancelled");
    } else if (!result.error.empty()) {
        Log("-------- ShareLink Error: ", result.error);
    } else {
        Log("-------- ShareLink success!");
    }
}

void FacebookController::FBLogOut() {
    if (sdk::Facebook* fb = sdk::Services::Social()) fb->LogOut();
}

}  // namespace dh
