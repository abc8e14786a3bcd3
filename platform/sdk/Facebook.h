// The social-network service as the game's sample pages use it: initialisation, sign-in with read
// permissions, sign-out and sharing a link. Answers come on the service's own threads.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dh::sdk {

struct FacebookLoginResult {
    bool cancelled = false;
    std::string error;  // empty: no error
    std::string userId;
    std::vector<std::string> permissions;  // those granted
};

struct FacebookShareResult {
    bool cancelled = false;
    std::string error;
    std::string postId;
};

class Facebook {
public:
    virtual ~Facebook() = default;

    virtual bool IsInitialized() const = 0;
    // `initialized` runs when the initialisation has ended (IsInitialized says how); `shown` whenever
    // the service's own screens hide the game (false) or give it back (true).
    virtual void Init(std::function<void()> initialized, std::function<void(bool gameShown)> shown) = 0;
    // Reports an activation of the app to the service.
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const FacebookLoginResult&)> answer) = 0;
    virtual void LogOut() = 0;
    virtual void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                           std::function<void(const FacebookShareResult&)> answer) = 0;
};

}  // namespace dh::sdk
