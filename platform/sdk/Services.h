// Which implementation of each outside service the program runs with. The program installs them
// before the game starts (the simulations unless a platform build brings the vendors' SDKs); a
// service not installed reads as null, and callers then do without it.
#pragma once

namespace dh::sdk {

class AdMob;
class IronSource;
class EngineAds;
class DeviceSystem;
class WebViewPlugin;
class PushService;
class GameServices;
class Facebook;

class Services {
public:
    struct Set {
        AdMob* admob = nullptr;
        IronSource* ironSource = nullptr;
        EngineAds* engineAds = nullptr;
        DeviceSystem* device = nullptr;
        WebViewPlugin* webView = nullptr;
        PushService* push = nullptr;
        GameServices* gameServices = nullptr;
        Facebook* facebook = nullptr;
    };
    // Main thread, while no game runs.
    static void Install(const Set& services) { Current() = services; }
    static AdMob* Admob() { return Current().admob; }
    static IronSource* Ironsource() { return Current().ironSource; }
    static EngineAds* Engineads() { return Current().engineAds; }
    static DeviceSystem* Device() { return Current().device; }
    static WebViewPlugin* WebView() { return Current().webView; }
    static PushService* Push() { return Current().push; }
    static GameServices* Games() { return Current().gameServices; }
    static Facebook* Social() { return Current().facebook; }

private:
    static Set& Current() {
        static Set current;
        return current;
    }
};

}  // namespace dh::sdk
