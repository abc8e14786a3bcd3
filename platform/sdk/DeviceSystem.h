// What the device's system does for the game: internet reachability, toasts, opening an address in
// the system's browser, its clock, and telling the game when something covers it (the application
// pauses).
#pragma once

#include <chrono>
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
    // The player asks to report a problem: the host gathers what shows it (the desktop: the
    // session's recording and log) and says where. A device with no such host does nothing.
    virtual void ReportProblem() {}

    // The device's clock: the time now, and how far its zone's local time is ahead of UTC now. By
    // default the machine's own clock and zone.
    virtual std::chrono::system_clock::time_point UtcNow() const { return std::chrono::system_clock::now(); }
    virtual std::chrono::seconds UtcOffset() const;
    // The local time now (UtcNow shifted by UtcOffset).
    std::chrono::local_time<std::chrono::system_clock::duration> LocalNow() const {
        return std::chrono::local_time<std::chrono::system_clock::duration>((UtcNow() + UtcOffset()).time_since_epoch());
    }

    // True when the application goes behind something full-screen, false when it comes back. May be
    // raised from any thread.
    Event<bool> OnApplicationPause;
};

}  // namespace dh::sdk
