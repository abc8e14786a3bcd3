// What the device's system does for the game: internet reachability, toasts, opening an address in
// the system's browser, and telling the game when something covers it (the application pauses).
#pragma once

#include <string>

#include "platform/sdk/SdkEvent.h"

namespace dh::sdk {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class DeviceSystem {
public:
    virtual ~DeviceSystem() = default;
    virtual Reachability InternetReachability() const = 0;
    virtual void ShowToast(const std::string& text) = 0;
    virtual void OpenURL(const std::string& url) = 0;

    // True when the application goes behind something full-screen, false when it comes back. May be
    // raised from any thread.
    Event<bool> OnApplicationPause;
};

}  // namespace dh::sdk
