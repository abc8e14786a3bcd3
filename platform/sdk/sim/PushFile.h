// What the simulated push service keeps in the data folder: this device's user id and every
// notification it accepted, with when it was posted and when it is due (UTC seconds), whether it is
// still waiting, in the tray, or done (opened or cleared). ParsePushFile reads the bytes of the file
// and refuses anything it did not write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/PushService.h"

namespace dh::sdk::sim {

struct StoredNotification {
    enum class State { Waiting, InTray, Done };
    std::int64_t id = 0;
    State state = State::Waiting;
    std::int64_t postedUtc = 0;  // seconds since 1970, the device's clock when it was posted
    std::int64_t dueUtc = 0;
    std::string text;
    std::optional<PushMap> data;
};

struct PushFile {
    std::string userId;
    std::int64_t nextId = 1;
    std::vector<StoredNotification> notifications;  // in the order they were accepted
};

std::string WritePushFile(const PushFile& file);
// Nothing, with the reason in `error`, for bytes that are not a push file.
std::optional<PushFile> ParsePushFile(std::string_view bytes, std::string& error);

}  // namespace dh::sdk::sim
