// WebViewController: the bridge to the publisher's web-view plug-in, which shows the more-games page
// and the exit page over the game, and the system's toast. The game calls the plug-in's static
// methods; the plug-in calls back the operations OpenLink (a game's package name), ExitApp and
// enginehideWebView (it closed its page itself) by name, through the plug-in operation table, under
// the object name of the setting webview.receiver. The ad manager reaches the bridge through its peer
// seat (AdPeers::webView). The two flags follow the plug-in's pages: set when the game shows one,
// cleared when it hides it or the plug-in says it closed it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdPeers.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class WebViewController : public Behaviour<WebViewController>, public AdPeers::WebView {
  public:
    static inline WebViewController* instance = nullptr;
    static constexpr std::string_view kPluginClass = "com.varnu.webviewhandler.WebViewActivity";

    bool showWebView = false;   // the more-games page is showing
    bool showExitView = false;  // the exit page is showing

    WebViewController();

    void Awake() override;

    // Preloads the exit page and the more-games page.
    void LoadDummyUrls();
    void ShowMoreGames() override;
    // The Back key with a page of the plug-in's possible: hides the page showing, or shows the exit page.
    void BackPressedAction();
    void ShowToastMsg(const std::string& msg) override;
    void SetToastObj();

    // ---- what the plug-in calls back ------------------------------------------------------------
    void OpenLink(const std::string& str);
    void ExitApp(const std::string& str);
    void enginehideWebView(const std::string& str);

    // The object name the plug-in addresses the bridge by (the setting webview.receiver).
    static std::string ReceiverName();

  private:
    // One static call of the plug-in; a refusal is logged and comes back as false.
    static bool Call(std::string_view method, const std::vector<std::string>& args);
};

}  // namespace dh
