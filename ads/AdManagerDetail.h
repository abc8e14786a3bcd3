// What the ad manager's own files share: the keys of the saved state it owns, its delays and scene
// positions, and small helpers of its rules. Nothing outside AdManager*.cpp includes this.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Runtime.h"

namespace dh {

class AdNetworks;
AdNetworks& GameAdNetworks();  // AdControllerNetworks.cpp: the game's adapter

namespace admanager {

// Keys of the saved state this manager owns.
inline const std::string kSessionCount = "SessionCount";
inline const std::string kIsGotWelcomeGift = "IsGotWelcomeGift";
inline const std::string kIsRated = "IsRated";
inline const std::string kIsFBShared = "IsFBShared";

// The publisher's web-view plug-in class that takes the share calls.
inline constexpr std::string_view kWebViewClass = "com.varnu.webviewhandler.WebViewActivity";
// How long after a share or a social visit its coins arrive.
inline constexpr float kLinkRewardDelay = 2;

// Scene list position of the main menu.
inline constexpr int kMenuSceneIndex = 1;
inline constexpr float kMenuWaitWithoutAdImage = 8;

inline float Now() {
    return static_cast<float>(Time::time());
}

inline bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The code at `index`, or 0 (nothing to show) when the index is off the list.
inline int CodeAt(const std::vector<int>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return 0;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace admanager
}  // namespace dh
