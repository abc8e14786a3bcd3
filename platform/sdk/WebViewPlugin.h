// The publisher's web-view plug-in, reached by static calls on its class by name ("FBShare" with the
// share link, "shareIt" with a number). A call that the plug-in refuses comes back as a failure with
// a reason; nothing is thrown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dh::sdk {

struct PluginCallResult {
    bool ok = true;
    std::string error;
};

class WebViewPlugin {
public:
    virtual ~WebViewPlugin() = default;
    virtual PluginCallResult CallStatic(std::string_view className, std::string_view method,
                                        const std::vector<std::string>& args) = 0;
};

}  // namespace dh::sdk
