// The simulated social-network service.
#include "platform/sdk/sim/SimFacebook.h"

#include <algorithm>
#include <utility>

#include "platform/sdk/sim/SimServices.h"

namespace dh::sdk::sim {

namespace {
// Answers initialisation, sign-in and share requests with the ending the world has set beforehand.
// Sign-in and sharing need a successful Init first, and their result is an error, a cancellation
// or a success. Answers are handed to the world for delivery, while the state itself changes
// during the call.
constexpr const char* kUserId = "1029384756";
}

void SimFacebook::Init(std::function<void()> initialized, std::function<void(bool)> shown) {
    initialized_ = !initFails_;
    (void)shown;  // the simulated service has no screens of its own that hide the game
    // Delivered even when initialisation fails, so the caller has to ask IsInitialized for the
    // result.
    if (initialized) world_.Deliver(std::move(initialized));
}

void SimFacebook::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const FacebookLoginResult&)> answer) {
    // Recorded before the outcome is decided, so refused requests show up here too.
    asked_ = permissions;
    FacebookLoginResult result;
    if (!initialized_) {
        result.error = "the service is not initialised";
    } else if (!loginAccepted_) {
        result.cancelled = true;
    } else {
        loggedIn_ = true;
        result.userId = kUserId;
        // Each permission once, in the order asked.
        for (const auto& p : permissions)
            if (std::find(result.permissions.begin(), result.permissions.end(), p) == result.permissions.end())
                result.permissions.push_back(p);
    }
    if (answer) world_.Deliver([answer = std::move(answer), result] { answer(result); });
}

void SimFacebook::ShareLink(const std::string& url, const std::string&, const std::string&,
                            std::function<void(const FacebookShareResult&)> answer) {
    FacebookShareResult result;
    if (!initialized_) {
        result.error = "the service is not initialised";
    } else if (!shareCompleted_) {
        result.cancelled = true;
    } else {
        shared_.push_back(url);
        // Numbered by the links shared so far: the first is "post-1". Refused and cancelled shares
        // use up no number.
        result.postId = "post-" + std::to_string(shared_.size());
    }
    if (answer) world_.Deliver([answer = std::move(answer), result] { answer(result); });
}

}  // namespace dh::sdk::sim
