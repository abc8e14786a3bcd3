// WebViewController: the bridge to the web-view plug-in and the system's toast. Only its registration
// is written so far; the bridge itself comes with the remote configuration. The ad manager reaches it
// through its peer seat, AdPeers::webView, which the bridge claims when it wakes as an AdPeers::WebView;
// until it does, the manager's toasts go to the system's own and ShowMoreGames does nothing. What the
// plug-in calls back by name it offers through the plug-in operation table (PluginOperations).
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class WebViewController : public Behaviour<WebViewController> {
  public:
    static inline WebViewController* instance = nullptr;
    void Awake() override { ClaimSingleton(instance, *this); }
};

}  // namespace dh
