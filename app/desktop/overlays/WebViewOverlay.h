// The simulated web-view plug-in in the window: while it shows the more-games page or the exit page,
// a panel over the game with the page's address and what the page offers, each reporting back to
// the game by operation name as the plug-in would: a tile per game the page lists (OpenLink with the
// game's package name, read from the page's data-package attributes), "Exit" (ExitApp) and "Close"
// (enginehideWebView). The game beneath hears no pointer while it shows; the Back key still reaches
// the game, whose exit handling hides the page.
#pragma once

#include <string>
#include <vector>

#include "app/desktop/overlays/Overlay.h"
#include "platform/net/HttpClient.h"

struct ImFont;

namespace dh::sdk::sim {
class SimWebView;
}

namespace dh::desktop {

// The package names a page's tiles name in data-package="…" attributes, in page order, each once.
std::vector<std::string> PagePackages(std::string_view html);

class WebViewOverlay : public Overlay {
public:
    explicit WebViewOverlay(ImFont* font) : font_(font) {}

    // The plug-in to show (null: none).
    void Attach(sdk::sim::SimWebView* plugin) { plugin_ = plugin; }

    void Draw(Runtime* rt, int width, int height) override;
    bool TakesPointer() const override;

private:
    void Follow();

    ImFont* font_;
    sdk::sim::SimWebView* plugin_ = nullptr;
    std::string address_;  // of the page whose tiles are known or on their way
    std::vector<std::string> packages_;
    bool reading_ = false;
    Async<net::TextResponse> page_;
    std::string pageError_;
};

}  // namespace dh::desktop
