// The simulated device: its reachability as set by the world, and a record of the toasts it showed
// and the addresses it was asked to open.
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

private:
    mutable std::mutex mutex_;
    Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> toasts_;
    std::vector<std::string> urls_;
};

}  // namespace dh::sdk::sim
