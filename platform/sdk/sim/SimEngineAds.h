// Simulated EngineAds: the default placement gives interstitials, a named placement rewarded videos;
// a show without fill comes back as failed through the result callback.
#pragma once

#include <string>

#include "platform/sdk/EngineAds.h"

namespace dh::sdk::sim {

class SimServices;

class SimEngineAds : public EngineAds {
public:
    explicit SimEngineAds(SimServices& world) : world_(world) {}

    bool IsSupported() const override { return supported_; }
    void Initialize(const std::string& gameId) override { gameId_ = gameId; }
    bool IsReady() const override;
    void Show(ResultCallback callback) override;
    void Show(const std::string& placementId, ResultCallback callback) override;

    void SetSupported(bool supported) { supported_ = supported; }
    const std::string& gameId() const { return gameId_; }
    const std::string& lastPlacement() const { return lastPlacement_; }
    void EndRun() { gameId_.clear(); }

private:
    SimServices& world_;
    bool supported_ = true;
    std::string gameId_;
    std::string lastPlacement_;
};

}  // namespace dh::sdk::sim
