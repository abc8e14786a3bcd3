// The web-view bridge.
#include "remoteconfig/WebViewController.h"

#include "ads/AdManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PluginOperations.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/WebViewPlugin.h"
#include "platform/settings/Settings.h"

namespace dh {

namespace {
constexpr const char* kDefaultReceiver = "WebViewController";

std::string AppIdentifier() { return Settings::Current().Get("app.identifier"); }
// The pointer to member lets one helper serve both ExitLink and MgLink. It reads the manager at
// the moment of the call and gives an empty string when there is none, so callers need no check of
// their own.
std::string Link(std::string AdManager::*field) {
    return AdManager::instance ? AdManager::instance->*field : std::string();
}
}  // namespace

WebViewController::WebViewController() {
    Operation("LoadDummyUrls", &WebViewController::LoadDummyUrls);
    Operation("ShowMoreGames", &WebViewController::ShowMoreGames);
    Operation("BackPressedAction", &WebViewController::BackPressedAction);
    Operation("ShowToastMsg", &WebViewController::ShowToastMsg);
    Operation("SetToastObj", &WebViewController::SetToastObj);
    Operation("OpenLink", &WebViewController::OpenLink);
    Operation("ExitApp", &WebViewController::ExitApp);
    Operation("enginehideWebView", &WebViewController::enginehideWebView);
}

std::string WebViewController::ReceiverName() {
    return Settings::Current().Get("webview.receiver", kDefaultReceiver);
}

void WebViewController::Awake() {
    ClaimSingleton(instance, *this);
    ClaimSingleton(AdPeers::webView, *this);
    const std::string receiver = ReceiverName();
    // Of the operations registered in the constructor, these three are what the plug-in calls by
    // name. The receiver name is read once here, so a later change of the setting does not move
    // them.
    for (const char* operation : {"OpenLink", "ExitApp", "enginehideWebView"})
        Own(PluginOperations::Offer(receiver, operation, *this));
}

// A missing plug-in and a refused call look the same to the caller: one logged error and false.
// ShowMoreGames and BackPressedAction store the result as a page flag, while the other callers
// ignore it.
bool WebViewController::Call(std::string_view method, const std::vector<std::string>& args) {
    sdk::WebViewPlugin* plugin = sdk::Services::WebView();
    if (!plugin) {
        LogError("------ ", method, " failed: no web-view plug-in");
        return false;
    }
    const sdk::PluginCallResult result = plugin->CallStatic(kPluginClass, method, args);
    if (!result.ok) LogError("------ ", method, " failed: ", result.error);
    return result.ok;
}

// Passes the links the manager holds now, so it has to run after they are assigned. XMLReader
// calls it once the menu-ad document has been applied in full.
void WebViewController::LoadDummyUrls() {
    Call("LoadDummyExitView", {Link(&AdManager::ExitLink)});
    Call("LoadDummyMoreGamesView", {Link(&AdManager::MgLink)});
}

void WebViewController::ShowMoreGames() {
    // The flag says a page is showing: a call the plug-in refused showed none.
    showWebView = Call("showMoreGamesView", {Link(&AdManager::MgLink), AppIdentifier()});
}

// One press does one thing, and the more-games page is tested before the exit page. With neither
// flag set, the first press shows the exit page, the second hides it and the third shows it again.
void WebViewController::BackPressedAction() {
    if (showWebView) {
        Call("hideWebView", {});
        showWebView = false;
    } else if (showExitView) {
        Call("hideWebView", {});
        showExitView = false;
    } else {
        // A refused call leaves the flag false, so the next press tries to show the page again
        // instead of hiding one that never appeared.
        showExitView = Call("showExitView", {Link(&AdManager::ExitLink), AppIdentifier()});
    }
}

void WebViewController::ShowToastMsg(const std::string& msg) {
    Log("----------- callToShowToastMsg");
    Call("ShowToastMessage", {msg});
}

void WebViewController::SetToastObj() { Call("SetToastObj", {}); }

void WebViewController::OpenLink(const std::string& str) {
    Log("---------- OpenLink=", str);
    if (sdk::DeviceSystem* device = sdk::Services::Device()) device->OpenURL("market://details?id=" + str);
}

void WebViewController::ExitApp(const std::string&) {
    Log("----------ExitApp---");
    if (Runtime* rt = Runtime::Current()) rt->quitRequested = true;
}

// The callback does not use its argument to tell the pages apart, so both flags are cleared. The
// plug-in is not called back, because it has already closed its page.
void WebViewController::enginehideWebView(const std::string&) {
    Log("----------enginehidewebview---");
    showWebView = false;
    showExitView = false;
}

}  // namespace dh
