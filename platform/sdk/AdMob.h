// The AdMob service as the game uses it: initialisation, interstitials made per ad unit, and the one
// shared rewarded-video object. Its objects raise their events on the service's own threads.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dh::sdk {

class AdMobInterstitial;
class AdMobRewardBasedVideo;

// What a load asks for: no targeting and no test devices unless filled in.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

class AdMob {
public:
    virtual ~AdMob() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual AdMobRewardBasedVideo& RewardBasedVideo() = 0;
};

}  // namespace dh::sdk
