// The simulated device.
#include "platform/sdk/sim/SimDevice.h"

#include <utility>

namespace dh::sdk::sim {

// Answers the game's questions about network and time, and records the toasts, addresses and
// problem reports it is handed. The time comes from the machine until SetClock or ShiftClock pins
// one; from then on it advances with the world clock. Whatever is shown also enters a second list
// for the host, but only while its feed is on.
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

void SimDevice::ReportProblem() {
    std::lock_guard lock(mutex_);
    ++problemReports_;
    if (hostFeed_) feed_.push_back({Shown::ProblemReport, {}});
}

int SimDevice::ProblemReports() const {
    std::lock_guard lock(mutex_);
    return problemReports_;
}

std::chrono::system_clock::time_point SimDevice::UtcNow() const {
    std::lock_guard lock(mutex_);
    if (!clock_) return std::chrono::system_clock::now();
    // Pinned at 12:00 with the world clock at 10, a reading at 70 gives 12:01. Without a world
    // clock the time stands still at the pinned one.
    const auto elapsed = std::chrono::duration<double>(WorldNow() - clock_->worldAt);
    return clock_->utc + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

std::chrono::seconds SimDevice::UtcOffset() const {
    {
        // The inner block lets go of the mutex before the base class is asked.
        std::lock_guard lock(mutex_);
        if (clock_) return clock_->offset;
    }
    return DeviceSystem::UtcOffset();
}

void SimDevice::SetClock(std::chrono::local_seconds localNow) {
    std::lock_guard lock(mutex_);
    clock_ = Pinned{std::chrono::system_clock::time_point(localNow.time_since_epoch()), WorldNow(),
                    std::chrono::seconds{0}};
}

void SimDevice::ShiftClock(double hours) {
    const auto shift = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double, std::ratio<3600>>(hours));
    const auto machineUtc = std::chrono::system_clock::now();
    const auto machineOffset = DeviceSystem::UtcOffset();
    std::lock_guard lock(mutex_);
    if (!clock_) clock_ = Pinned{machineUtc, WorldNow(), machineOffset};
    // Only the base moves, while `worldAt` stays, so shifts add up: 2 and then 1.5 move the clock
    // by 3.5 hours.
    clock_->utc += shift;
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
    // What was not taken is dropped, so a host that turns the feed on later starts empty.
    if (!on) feed_.clear();
}

std::vector<SimDevice::Shown> SimDevice::TakeHostFeed() {
    std::lock_guard lock(mutex_);
    return std::exchange(feed_, {});
}

}  // namespace dh::sdk::sim
