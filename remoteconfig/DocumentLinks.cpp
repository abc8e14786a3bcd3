/*
 * Checks the scheme of an address and hands the address to the device only when it is http, https
 * or market. A refusal is logged, while a missing device service just gives false.
 */
#include "remoteconfig/DocumentLinks.h"

#include <string>

#include "platform/net/Url.h"
#include "platform/runtime/Log.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"

namespace dh::doclinks {

bool Open(std::string_view address) {
    const std::string scheme = net::SchemeOf(address);
    if (scheme != "http" && scheme != "https" && scheme != "market") {
        LogError("Refused to open \"", address, "\": only http, https and market addresses are opened");
        return false;
    }
    sdk::DeviceSystem* device = sdk::Services::Device();
    if (!device) return false;
    device->OpenURL(std::string(address));
    return true;
}

}  // namespace dh::doclinks
