// The first scene: the kept object of the framework's long-lived components (the ad manager, the ad
// networks' adapter and the coin grants) with the loading overlay and the pop-ups of the advertising
// layer (welcome gift, rate, share, coins added), drawn over every later scene.
#pragma once

namespace dh::content {

// Coins of the first launch's welcome gift, and of the second video offered by the coins-added pop-up.
inline constexpr int kWelcomeGiftCoins = 1500;
inline constexpr int kWatchAnotherVideoCoins = 250;

void BuildFirstScene();

}  // namespace dh::content
