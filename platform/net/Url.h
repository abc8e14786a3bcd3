// Addresses found inside documents: a relative reference is taken against the document's own
// address, so a bundled folder of documents works wherever it is installed and when it is served.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dh::net {

// The reference resolved against `base`, the address of the document it was found in:
// "img/menu.png" against "http://host/ads2018/allcomman.xml" is "http://host/ads2018/img/menu.png".
// A reference with a scheme of its own ("https://…", "market://…") comes back exactly as written. An
// empty reference is the base itself, as for links: where an empty value means "none", test for it
// first. None when the base is not an absolute address or the result is not a valid one.
std::optional<std::string> ResolveReference(std::string_view base, std::string_view reference);

// The scheme of an absolute address in lower case ("https"); empty when it has none.
std::string SchemeOf(std::string_view address);

}  // namespace dh::net
