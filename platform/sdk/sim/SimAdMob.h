// Simulated AdMob: interstitials and the shared rewarded video fill from the world's settings after
// a short load; a load without fill fails with the service's message.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/AdMob.h"

namespace dh::sdk::sim {

class SimServices;

class SimAdMob : public AdMob {
public:
    explicit SimAdMob(SimServices& world);
    ~SimAdMob() override;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& adUnitId) override;
    AdMobRewardBasedVideo& RewardBasedVideo() override;

    std::string initializedWith() const;
    // The ad units of the loads asked for so far, interstitials and videos.
    int interstitialLoads() const { return interstitialLoads_; }
    int videoLoads() const;
    void EndRun();

private:
    class Interstitial;
    class Video;
    SimServices& world_;
    std::string appId_;
    int interstitialLoads_ = 0;
    std::unique_ptr<Video> video_;
};

}  // namespace dh::sdk::sim
