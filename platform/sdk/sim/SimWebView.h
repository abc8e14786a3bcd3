// The simulated web-view plug-in: the publisher's class of static calls, as the game relies on it.
// It remembers the pages it preloaded, shows the more-games page or the exit page over the game until
// it is asked to hide it (or closes it itself), shows toasts through the device, and records every
// call. Its reports back to the game (a tile's package name, "Exit", its own close) go through the
// glue the program gives it, which delivers them by operation name on the main thread. The world can
// make every call fail, as a missing or broken plug-in does on a device. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/WebViewPlugin.h"

namespace dh::sdk {
class DeviceSystem;
}

namespace dh::sdk::sim {

class SimWebView : public WebViewPlugin {
public:
    // The plug-in's class, as the game names it.
    static constexpr std::string_view kClassName = "com.varnu.webviewhandler.WebViewActivity";

    enum class Page { None, MoreGames, Exit };
    struct Call {
        std::string className;
        std::string method;
        std::vector<std::string> args;
    };

    // `device` shows the toasts (none: they are only recorded).
    explicit SimWebView(DeviceSystem* device = nullptr) : device_(device) {}

    // An unknown class or method fails, as on a device.
    PluginCallResult CallStatic(std::string_view className, std::string_view method,
                                const std::vector<std::string>& args) override;

    // ---- the world ----
    void SetFailing(bool failing) { failing_ = failing; }
    // How the plug-in's reports reach the game: an operation name and its one text argument.
    using Reporter = std::function<void(const std::string& operation, const std::string& argument)>;
    void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    // The plug-in reports back: "OpenLink" with a package name (a game tile), "ExitApp" (its Exit
    // control), "enginehideWebView" (it closed its page itself, which it does first). False when no
    // glue is set.
    bool Report(const std::string& operation, const std::string& argument = {});

    // ---- what it shows and what it was asked ----
    Page Showing() const { return showing_; }
    const std::string& ShowingAddress() const { return showingAddress_; }
    const std::string& PreloadedExit() const { return preloadedExit_; }
    const std::string& PreloadedMoreGames() const { return preloadedMoreGames_; }
    // Every call since the simulation began, and those since the last Take.
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> TakeCalls();

    // The program ended: the page and the preloads go; the records and the world's settings stay.
    void EndRun();

private:
    DeviceSystem* device_;
    bool failing_ = false;
    Reporter reporter_;
    Page showing_ = Page::None;
    std::string showingAddress_;
    std::string preloadedExit_;
    std::string preloadedMoreGames_;
    std::vector<Call> calls_;
    std::vector<Call> untaken_;
};

// "none", "more-games", "exit".
std::string_view PageName(SimWebView::Page page);

}  // namespace dh::sdk::sim
