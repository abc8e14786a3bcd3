// Reference resolution on libcurl's URL API, with the two cases it gets wrong for links done here:
// a fragment-only reference keeps the base's path and query, and an empty one is the base itself.
#include "platform/net/Url.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace dh::net {

namespace {

struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

std::optional<std::string> Get(CURLU* u) {
    char* out = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &out, 0) != CURLUE_OK || !out) return std::nullopt;
    std::string s(out);
    curl_free(out);
    return s;
}

std::string_view WithoutFragment(std::string_view url) { return url.substr(0, url.find('#')); }

}  // namespace

std::string SchemeOf(std::string_view address) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":"
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return {};
    for (std::size_t i = 1; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (c == ':') {
            std::string s(address.substr(0, i));
            for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return s;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

std::optional<std::string> ResolveReference(std::string_view base, std::string_view reference) {
    UrlHandle u(curl_url());
    if (!u) return std::nullopt;
    const std::string b(base);
    if (SchemeOf(b).empty() || curl_url_set(u.get(), CURLUPART_URL, b.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    if (!SchemeOf(reference).empty()) return std::string(reference);
    auto normalBase = Get(u.get());
    if (!normalBase) return std::nullopt;
    if (reference.empty()) return std::string(WithoutFragment(*normalBase));
    if (reference.front() == '#') return std::string(WithoutFragment(*normalBase)) + std::string(reference);
    const std::string r(reference);
    // With a URL already in the handle, a new one is taken as relative to it.
    if (curl_url_set(u.get(), CURLUPART_URL, r.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
    return Get(u.get());
}

}  // namespace dh::net
