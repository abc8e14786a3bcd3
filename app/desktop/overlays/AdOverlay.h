// The simulated ad networks' full-screen ads in the window: an interstitial naming its network with
// a Close button, a rewarded video naming its network with a progress bar, Skip and Close. The
// player's choice ends the ad with the matching outcome: a video closed after it played to its end
// rewards; skipped, or closed before its end, it does not. An ad that ends by itself (a scenario's)
// is shown without controls. While an ad is up the game beneath hears no input, and the Back key
// (Escape, the pad's B) closes the ad as the Close button does.
#pragma once

#include <string_view>
#include <vector>

#include "app/desktop/overlays/Overlay.h"
#include "platform/sdk/sim/SimServices.h"

struct ImFont;

namespace dh::desktop {

// A control the ad offers and the outcome it ends the ad with.
struct AdChoice {
    std::string_view label;
    sdk::sim::VideoOutcome outcome;
};

// What the player can do with `ad` now, the main choice last (the Back key takes it).
std::vector<AdChoice> ChoicesFor(const sdk::sim::FullScreenAd& ad);

// The network as its name is written on the ad.
std::string_view DisplayName(sdk::sim::Network network);

class AdOverlay : public Overlay {
public:
    explicit AdOverlay(ImFont* titleFont) : titleFont_(titleFont) {}

    // The services whose ads to show this frame (null: none).
    void Attach(sdk::sim::SimServices* services) { services_ = services; }

    void Draw(Runtime* rt, int width, int height) override;
    bool TakesPointer() const override { return Up(); }
    bool TakesKeys() const override { return Up(); }
    // Back is the main choice: it closes the ad (early, for a video not yet at its end).
    bool Back() override;

private:
    bool Up() const { return services_ && services_->FullScreenUp(); }

    ImFont* titleFont_;
    sdk::sim::SimServices* services_ = nullptr;
};

}  // namespace dh::desktop
