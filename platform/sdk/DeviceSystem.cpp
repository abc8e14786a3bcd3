// The device's default clock zone: the machine's own.
#include "platform/sdk/DeviceSystem.h"

#include <ctime>

namespace dh::sdk {

std::chrono::seconds DeviceSystem::UtcOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace dh::sdk
