// The simulated device.
#include "platform/sdk/sim/SimDevice.h"

#include <utility>

namespace dh::sdk::sim {

Reachability SimDevice::InternetReachability() const {
    std::lock_guard lock(mutex_);
    return reachability_;
}

void SimDevice::SetReachability(Reachability reachability) {
    std::lock_guard lock(mutex_);
    reachability_ = reachability;
}

void SimDevice::ShowToast(const std::string& text) {
    std::lock_guard lock(mutex_);
    toasts_.push_back(text);
    if (hostFeed_) feed_.push_back({Shown::Toast, text});
}

void SimDevice::OpenURL(const std::string& url) {
    std::lock_guard lock(mutex_);
    urls_.push_back(url);
    if (hostFeed_) feed_.push_back({Shown::Url, url});
}

std::vector<std::string> SimDevice::TakeToasts() {
    std::lock_guard lock(mutex_);
    return std::exchange(toasts_, {});
}

std::vector<std::string> SimDevice::TakeOpenedUrls() {
    std::lock_guard lock(mutex_);
    return std::exchange(urls_, {});
}

void SimDevice::SetHostFeed(bool on) {
    std::lock_guard lock(mutex_);
    hostFeed_ = on;
    if (!on) feed_.clear();
}

std::vector<SimDevice::Shown> SimDevice::TakeHostFeed() {
    std::lock_guard lock(mutex_);
    return std::exchange(feed_, {});
}

}  // namespace dh::sdk::sim
