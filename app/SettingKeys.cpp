// The settings the program knows. The simulated networks' defaults are the simulation's own.
#include "app/SettingKeys.h"

#include "platform/sdk/sim/SimServices.h"

namespace dh::settings {
namespace {
using Kind = KnownSetting::Kind;
// Built at compile time from SimTiming's own member defaults, so changing one there moves the
// matching setting's default too.
constexpr sdk::sim::SimTiming kSim{};
}  // namespace

// The header's extern declaration gives these constants external linkage; a constexpr without it
// would stay local to this file and other users would not link. The values run key, kind, default,
// lowest, highest.
constexpr KnownSetting kSimLoadSeconds{"sim.load_seconds", Kind::Seconds, kSim.loadSeconds, 0, 60};
constexpr KnownSetting kSimInterstitialSeconds{"sim.interstitial_seconds", Kind::Seconds, kSim.interstitialSeconds, 0, 120};
// DesktopHost::Run overwrites the services' video length with desktop.video_seconds, so this one
// does not decide it there.
constexpr KnownSetting kSimVideoSeconds{"sim.video_seconds", Kind::Seconds, kSim.videoSeconds, 0, 300};
// A player watches a video for longer than a script waits for one.
constexpr KnownSetting kDesktopVideoSeconds{"desktop.video_seconds", Kind::Seconds, 6.0, 0, 300};
// Off by default. The desktop host looks it up by key with its own fallback of false, so change
// both together.
constexpr KnownSetting kDesktopOpenUrlsInBrowser{"desktop.open_urls_in_browser", Kind::Flag, 0};

std::span<const KnownSetting> Known() {
    // Static because the returned span only points at these rows. Rows with a key alone leave the
    // other fields to KnownSetting's defaults; a new constant above must be added here as well.
    static const KnownSetting all[] = {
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
        {"push.app_id_driving"},
        {"push.app_id_simulation"},
        {"push.app_id_racing"},
        {"push.app_id_casual"},
        {"push.app_id_match3"},
        {"push.app_id_action_tapping_other"},
        {"gameservices.achievement_1"},
        {"gameservices.achievement_2"},
        {"gameservices.achievement_3"},
        {"gameservices.achievement_4"},
        {"gameservices.achievement_5"},
        {"gameservices.achievement_6"},
        {"gameservices.achievement_7"},
        {"gameservices.achievement_8"},
        {"gameservices.achievement_9"},
        {"gameservices.achievement_10"},
        {"gameservices.leaderboard_best_score"},
        kSimLoadSeconds,
        kSimInterstitialSeconds,
        kSimVideoSeconds,
        kDesktopVideoSeconds,
        kDesktopOpenUrlsInBrowser,
    };
    return all;
}

}  // namespace dh::settings
