// The first scene: the kept object of the framework's long-lived components (the ad manager, the ad
// networks' adapter and the coin grants) with the loading overlay and the pop-ups of the advertising
// layer (welcome gift, rate, share, coins added), drawn over every later scene.
#pragma once

namespace dh::content {

// Coins of the first launch's welcome gift, and of the second video offered by the coins-added pop-up.
inline constexpr int kWelcomeGiftCoins = 1500;
inline constexpr int kWatchAnotherVideoCoins = 250;
// Each social follow button of the menu pays this much.
inline constexpr int kSocialVisitCoins = 100;
// The coins the return notification with a reward carries.
inline constexpr int kNotificationCoins = 100;

void BuildFirstScene();

}  // namespace dh::content
