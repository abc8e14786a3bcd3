// The game's notifications in the system tray, as banners at the top right of the window: each says
// its text, with Open (the player taps it: the push service reports it opened, with its data) and
// Dismiss (the banner goes; the notification stays in the tray). A notification whose time comes
// while the game runs shows at once; one that came while the game was closed shows at its start.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "app/desktop/overlays/Overlay.h"
#include "platform/sdk/sim/SimPush.h"

struct ImFont;

namespace dh::desktop {

class NotificationBannerOverlay : public Overlay {
public:
    explicit NotificationBannerOverlay(ImFont* font = nullptr) : font_(font) {}

    static constexpr std::size_t kMaxBanners = 3;  // the newest ones

    void Attach(sdk::sim::SimPush* push) { push_ = push; }

    void Draw(Runtime* rt, int width, int height) override;
    bool TakesPointer() const override { return hovered_; }

private:
    ImFont* font_;
    sdk::sim::SimPush* push_ = nullptr;
    std::set<std::int64_t> dismissed_;
    std::map<std::int64_t, float> heights_;  // each banner's height when last drawn
    bool hovered_ = false;
};

}  // namespace dh::desktop
