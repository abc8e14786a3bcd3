// The ad manager's world for its tests: a runtime of two scenes (the first scene with the manager on
// its kept object, then the main menu), driven by hand at 60 frames a second, with a fresh
// preferences store, a device whose reachability the test sets, and the adapter replaced by a
// recorder of what the manager asked of the networks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdNetworks.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/KeepAlive.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdk/DeviceSystem.h"
#include "platform/sdk/Services.h"
#include "platform/settings/Settings.h"
#include "platform/store/PrefsStore.h"
#include "tests/ads/AdsWorld.h"

namespace dh::test {

using Page = AdManager::PageType;
using Calls = std::vector<std::string>;

// What the manager asked of the networks, in order, with the game clock of each call.
class RecordingNetworks final : public AdNetworks {
  public:
    Calls calls;
    std::vector<double> times;

    void RequestAdmobInterstitial() override { Note("RequestAdmobInterstitial"); }
    void LoadIronSourceInterstitial() override { Note("LoadIronSourceInterstitial"); }
    void ShowIronSourceInterstitial() override { Note("ShowIronSourceInterstitial"); }
    void ShowAdmobInterstitial() override { Note("ShowAdmobInterstitial"); }
    void ShowEngineAdsAd() override { Note("ShowEngineAdsAd"); }
    void RequestAdmobRewardBasedVideo() override { Note("RequestAdmobRewardBasedVideo"); }
    void ShowIronSourceRewardVideo() override { Note("ShowIronSourceRewardVideo"); }
    void ShowAdmobRewardBasedVideo() override { Note("ShowAdmobRewardBasedVideo"); }
    void ShowEngineAdsRewardedVideoAd() override { Note("ShowEngineAdsRewardedVideoAd"); }
    void EnableEngineAdsInterstitial() override { Note("EnableEngineAdsInterstitial"); }
    void EnableEngineAdsReward() override { Note("EnableEngineAdsReward"); }

  private:
    void Note(std::string name) {
        calls.push_back(std::move(name));
        times.push_back(Time::time());
    }
};

class FakeDevice final : public sdk::DeviceSystem {
  public:
    sdk::Reachability reachability = sdk::Reachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> toasts;
    sdk::Reachability InternetReachability() const override { return reachability; }
    void ShowToast(const std::string& text) override { toasts.push_back(text); }
    void OpenURL(const std::string&) override {}
};

class AdManagerTest : public test::AdsWorld {
  protected:
    void SetUp() override {
        AdsWorld::SetUp();
        Settings settings;
        settings.Set("docs.host", "https://docs.test.invalid/");
        settings.Set("docs.common_url", "https://docs.test.invalid/ads2018/allcomman.xml");
        settings.Set("share.url", "https://share.test.invalid/dinohaul");
        Settings::SetCurrent(settings);
        sdk::Services::Install({.device = &device});
        AdManager::SetNetworks(&networks);
    }

    // Starts the game in the first scene and runs its first frame. `configure` sets the manager's
    // fields as the scene (or the configuration document) would, before it wakes.
    void Boot(std::function<void(AdManager&)> configure = {}) {
        Start({{"FirstScene",
                [configure] {
                    GameObject* root = GameObject::Create("Framework");
                    root->AddComponent<KeepAlive>();
                    GameObject* loading = GameObject::Create("Loading", root);
                    loading->SetActive(false);
                    auto& am = root->AddComponent<AdManager>();
                    am.Loading = loading;
                    if (configure) configure(am);
                }},
               {"MenuScene", [] { GameObject::Create("MenuPage"); }}});
    }
    // A later launch: the welcome gift was handed out before.
    void BootPastWelcome(std::function<void(AdManager&)> configure = {}) {
        Prefs::SetString("IsGotWelcomeGift", "true");
        Boot(std::move(configure));
    }

    bool Loading() const { return GameObject::Find("Loading") != nullptr; }

    RecordingNetworks networks;
    FakeDevice device;
};

}  // namespace dh::test
