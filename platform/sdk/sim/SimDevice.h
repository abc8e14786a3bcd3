// The simulated device: its reachability and its clock as set by the world, and a record of the
// toasts it showed and the addresses it was asked to open. A host that puts them in front of a player (the desktop's
// toast line and address panel) reads its own feed of them, so that its reading never takes what a
// script's checks look for.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/DeviceSystem.h"

namespace dh::sdk::sim {

class SimDevice : public DeviceSystem {
public:
    Reachability InternetReachability() const override;
    void ShowToast(const std::string& text) override;
    void OpenURL(const std::string& url) override;
    void ReportProblem() override;
    std::chrono::system_clock::time_point UtcNow() const override;
    std::chrono::seconds UtcOffset() const override;

    void SetReachability(Reachability reachability);
    // The clock runs on from a time the world set with the simulation's real-time clock (given here
    // by the simulation); until then it is the machine's. SetClock sets the local time now, in a zone
    // at UTC; ShiftClock moves it by `hours` (the machine's time and zone first, if none was set).
    void SetWorldClock(std::function<double()> seconds) { worldSeconds_ = std::move(seconds); }
    void SetClock(std::chrono::local_seconds localNow);
    void ShiftClock(double hours);
    // What was toasted or opened since the last Take.
    std::vector<std::string> TakeToasts();
    std::vector<std::string> TakeOpenedUrls();
    // How many problem reports the player asked for.
    int ProblemReports() const;

    // The host's feed: what was toasted or opened, in order, since the host last took it. Kept only
    // while a host reads it (off at first), apart from the records above.
    struct Shown {
        enum Kind { Toast, Url, ProblemReport } kind;
        std::string text;
    };
    void SetHostFeed(bool on);
    std::vector<Shown> TakeHostFeed();

private:
    mutable std::mutex mutex_;
    Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
    std::function<double()> worldSeconds_;
    struct Pinned {
        std::chrono::system_clock::time_point utc;  // the device's time when it was set
        double worldAt;                             // the simulation's clock then
        std::chrono::seconds offset;
    };
    std::optional<Pinned> clock_;
    double WorldNow() const { return worldSeconds_ ? worldSeconds_() : 0.0; }
    std::vector<std::string> toasts_;
    std::vector<std::string> urls_;
    int problemReports_ = 0;
    bool hostFeed_ = false;
    std::vector<Shown> feed_;
};

}  // namespace dh::sdk::sim
