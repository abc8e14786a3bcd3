/*
 * Passes text and image requests to the current HTTP client. With no client, each function returns
 * an Async already completed with an empty result and the message "No network client", so callers
 * handle it like a failed transfer.
 */
#include "remoteconfig/Fetch.h"

namespace dh::fetch {

namespace {
constexpr const char* kNoClient = "No network client";
}

Async<net::TextResponse> Text(const std::string& url) {
    if (net::HttpClient* http = net::HttpClient::Current()) return http->GetText(url);
    Async<net::TextResponse> failed;
    failed.Complete({{}, kNoClient, 0});
    return failed;
}

Async<net::ImageResponse> Image(const std::string& url) {
    if (net::HttpClient* http = net::HttpClient::Current()) return http->GetImage(url);
    Async<net::ImageResponse> failed;
    failed.Complete({nullptr, kNoClient, 0});
    return failed;
}

}  // namespace dh::fetch
