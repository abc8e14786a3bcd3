// The settings the program knows. The simulated networks' defaults are the simulation's own.
#include "app/SettingKeys.h"

#include "platform/sdk/sim/SimServices.h"

namespace dh::settings {
namespace {
using Kind = SettingSpec::Kind;
constexpr sdk::sim::SimTiming kSim{};
}  // namespace

constexpr SettingSpec kSimLoadSeconds{"sim.load_seconds", Kind::Seconds, kSim.loadSeconds, 0, 60};
constexpr SettingSpec kSimInterstitialSeconds{"sim.interstitial_seconds", Kind::Seconds, kSim.interstitialSeconds, 0, 120};
constexpr SettingSpec kSimVideoSeconds{"sim.video_seconds", Kind::Seconds, kSim.videoSeconds, 0, 300};
// A player watches a video for longer than a script waits for one.
constexpr SettingSpec kDesktopVideoSeconds{"desktop.video_seconds", Kind::Seconds, 6.0, 0, 300};
constexpr SettingSpec kDesktopOpenUrlsInBrowser{"desktop.open_urls_in_browser", Kind::Flag, 0};

std::span<const SettingSpec> Known() {
    static const SettingSpec all[] = {
        {"app.identifier"},
        {"docs.host"},
        {"docs.common_url"},
        {"share.url"},
        {"webview.receiver"},
        {"social.facebook"},
        {"social.twitter"},
        {"social.instagram"},
        {"social.youtube"},
        {"ads.admob.interstitial_unit"},
        {"ads.admob.rewarded_unit"},
        {"ads.ironsource.app_key"},
        {"ads.engineads.game_id"},
        {"ads.engineads.rewarded_placement"},
        kSimLoadSeconds,
        kSimInterstitialSeconds,
        kSimVideoSeconds,
        kDesktopVideoSeconds,
        kDesktopOpenUrlsInBrowser,
    };
    return all;
}

}  // namespace dh::settings
