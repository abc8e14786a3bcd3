// The simulated social-network service: initialisation succeeds unless the world says otherwise,
// sign-ins and shares end as the world says, and every shared link is recorded. Main thread for every
// call; answers go out on the simulation's worker thread.
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/Facebook.h"

namespace dh::sdk::sim {

class SimServices;

class SimFacebook : public Facebook {
public:
    explicit SimFacebook(SimServices& world) : world_(world) {}

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> initialized, std::function<void(bool gameShown)> shown) override;
    void ActivateApp() override { ++activations_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> answer) override;
    void LogOut() override { loggedIn_ = false; }
    void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                   std::function<void(const FacebookShareResult&)> answer) override;

    // ---- the world and checks -------------------------------------------------------------------
    void SetInitFails(bool fails) { initFails_ = fails; }
    void SetLoginAccepted(bool accepted) { loginAccepted_ = accepted; }
    void SetShareCompleted(bool completed) { shareCompleted_ = completed; }
    int activations() const { return activations_; }
    const std::vector<std::string>& askedPermissions() const { return asked_; }
    const std::vector<std::string>& sharedLinks() const { return shared_; }
    // The program ended: the service must be initialised again; a sign-in stays, as on a phone.
    void EndRun() { initialized_ = false; }

private:
    SimServices& world_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    bool initFails_ = false;
    bool loginAccepted_ = true;
    bool shareCompleted_ = true;
    int activations_ = 0;
    std::vector<std::string> asked_;
    std::vector<std::string> shared_;
};

}  // namespace dh::sdk::sim
