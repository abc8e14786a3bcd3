// The simulated web-view plug-in.
#include "platform/sdk/sim/SimWebView.h"

namespace dh::sdk::sim {

PluginCallResult SimWebView::CallStatic(std::string_view className, std::string_view method,
                                        const std::vector<std::string>& args) {
    calls_.push_back({std::string(className), std::string(method), args});
    if (failing_) return {false, "java.lang.ClassNotFoundException: " + std::string(className)};
    return {};
}

}  // namespace dh::sdk::sim
