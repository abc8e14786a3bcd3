// The simulated device: its reachability as set by the world, and a record of the toasts it showed
// and the addresses it was asked to open. A host that puts them in front of a player (the desktop's
// toast line and address panel) reads its own feed of them, so that its reading never takes what a
// script's checks look for.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/DeviceSystem.h"

namespace dh::sdk::sim {

class SimDevice : public DeviceSystem {
public:
    Reachability InternetReachability() const override;
    void ShowToast(const std::string& text) override;
    void OpenURL(const std::string& url) override;

    void SetReachability(Reachability reachability);
    // What was toasted or opened since the last Take.
    std::vector<std::string> TakeToasts();
    std::vector<std::string> TakeOpenedUrls();

    // The host's feed: what was toasted or opened, in order, since the host last took it. Kept only
    // while a host reads it (off at first), apart from the records above.
    struct Shown {
        enum Kind { Toast, Url } kind;
        std::string text;
    };
    void SetHostFeed(bool on);
    std::vector<Shown> TakeHostFeed();

private:
    mutable std::mutex mutex_;
    Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> toasts_;
    std::vector<std::string> urls_;
    bool hostFeed_ = false;
    std::vector<Shown> feed_;
};

}  // namespace dh::sdk::sim
