// Opening an address that a remote document gave (a tap on the menu advertisement, a more-games
// button): only http, https and market addresses go to the system; anything else is logged as
// refused, so a document cannot make the device open a file or run anything.
#pragma once

#include <string_view>

namespace dh::doclinks {

// True when the address was handed to the system.
bool Open(std::string_view address);

}  // namespace dh::doclinks
