// The simulated web-view plug-in.
#include "platform/sdk/sim/SimWebView.h"

#include "platform/sdk/DeviceSystem.h"

namespace dh::sdk::sim {

namespace {
// Each call is recorded, then refused or applied to a small state: the page on screen with its
// address, and two preloaded addresses. Reports go the other way, to the reporter the program
// sets. EndRun clears the page state and keeps the call records, so a host can still read what a
// finished run asked for.
const std::string& Arg(const std::vector<std::string>& args, std::size_t i) {
    static const std::string none;
    return i < args.size() ? args[i] : none;
}
}  // namespace

PluginCallResult SimWebView::CallStatic(std::string_view className, std::string_view method,
                                        const std::vector<std::string>& args) {
    // Recorded before the failure check, so a refused call shows up in both lists too.
    Call call{std::string(className), std::string(method), args};
    calls_.push_back(call);
    untaken_.push_back(std::move(call));
    if (failing_ || className != kClassName)
        return {false, "java.lang.ClassNotFoundException: " + std::string(className)};
    if (method == "LoadDummyExitView") {
        preloadedExit_ = Arg(args, 0);
    } else if (method == "LoadDummyMoreGamesView") {
        preloadedMoreGames_ = Arg(args, 0);
    } else if (method == "showMoreGamesView") {
        showing_ = Page::MoreGames;
        showingAddress_ = Arg(args, 0);
    } else if (method == "showExitView") {
        showing_ = Page::Exit;
        showingAddress_ = Arg(args, 0);
    } else if (method == "hideWebView") {
        showing_ = Page::None;
        showingAddress_.clear();
    } else if (method == "ShowToastMessage") {
        if (device_) device_->ShowToast(Arg(args, 0));
    } else if (method != "SetToastObj" && method != "FBShare" && method != "shareIt") {
        // The three names in the condition succeed with no effect beyond the record; other unknown
        // names fail here.
        return {false, "java.lang.NoSuchMethodError: " + std::string(method)};
    }
    return {};
}

// The page is cleared before the reporter runs, so a reporter that asks Showing() gets None. That
// happens even when no reporter is set and the result is false.
bool SimWebView::Report(const std::string& operation, const std::string& argument) {
    if (operation == "enginehideWebView") {
        showing_ = Page::None;
        showingAddress_.clear();
    }
    if (!reporter_) return false;
    reporter_(operation, argument);
    return true;
}

std::vector<SimWebView::Call> SimWebView::TakeCalls() {
    std::vector<Call> taken;
    taken.swap(untaken_);
    return taken;
}

void SimWebView::EndRun() {
    showing_ = Page::None;
    showingAddress_.clear();
    preloadedExit_.clear();
    preloadedMoreGames_.clear();
}

std::string_view PageName(SimWebView::Page page) {
    switch (page) {
        case SimWebView::Page::None: return "none";
        case SimWebView::Page::MoreGames: return "more-games";
        case SimWebView::Page::Exit: return "exit";
    }
    return "?";
}

}  // namespace dh::sdk::sim
