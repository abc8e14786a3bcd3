// The configuration's transfers through the program's HTTP client; with no client there is no
// network, and the result is already there as a failed transfer.
#pragma once

#include <string>

#include "platform/net/HttpClient.h"

namespace dh::fetch {

Async<net::TextResponse> Text(const std::string& url);
Async<net::ImageResponse> Image(const std::string& url);

}  // namespace dh::fetch
