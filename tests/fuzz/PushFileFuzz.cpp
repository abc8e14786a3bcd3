// Fuzz target: the simulated push service's file, as it may be found in a data folder. Whatever the
// bytes, reading must neither crash nor misbehave; what it takes in, written again, must read back
// to the same file, and what it refuses it says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdk/sim/PushFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto parsed = dh::sdk::sim::ParsePushFile(bytes, error);
    if (!parsed) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = dh::sdk::sim::WritePushFile(*parsed);
    const auto again = dh::sdk::sim::ParsePushFile(written, error);
    if (!again || dh::sdk::sim::WritePushFile(*again) != written) __builtin_trap();
    return 0;
}
