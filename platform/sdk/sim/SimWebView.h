// The simulated web-view plug-in: records every static call; the world can make its calls fail, as
// a missing or broken plug-in does on a device.
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/WebViewPlugin.h"

namespace dh::sdk::sim {

class SimWebView : public WebViewPlugin {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<std::string> args;
    };

    PluginCallResult CallStatic(std::string_view className, std::string_view method,
                                const std::vector<std::string>& args) override;

    void SetFailing(bool failing) { failing_ = failing; }
    const std::vector<Call>& calls() const { return calls_; }

private:
    bool failing_ = false;
    std::vector<Call> calls_;
};

}  // namespace dh::sdk::sim
