// The desktop's network as the game's device reports it: reachable over the local network while an
// interface other than the loopback is up and has an address, unreachable otherwise. A desktop has
// no carrier data network.
#pragma once

#include "platform/sdk/DeviceSystem.h"

namespace dh::desktop {

sdk::Reachability SystemReachability();

}  // namespace dh::desktop
