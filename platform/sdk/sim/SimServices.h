// The simulated outside services, as one world a test, a scenario or the desktop game sets up: per ad
// network whether it has an interstitial and a rewarded video to give, how videos end, what the
// device reports, and a record of what was shown, toasted and opened. The simulation keeps its own
// real-time clock, which the host advances each frame: loads take a little while and full-screen ads
// stay up for a set time, during which the application is paused. Every event goes out from the
// simulation's worker thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/Services.h"
#include "platform/sdk/sim/SimWorker.h"

namespace dh::sdk::sim {

class SimAdMob;
class SimIronSource;
class SimEngineAds;
class SimDevice;
class SimWebView;

enum class Network { AdMob, IronSource, EngineAds };
enum class AdKind { Interstitial, Video };
enum class VideoFill { Ready, None, FailLoad };
enum class VideoOutcome { Finish, Skip, CloseEarly, Fail };
enum class RewardOrder { BeforeClose, AfterClose };

struct SimTiming {
    double loadSeconds = 0.25;
    double interstitialSeconds = 1.0;  // an interstitial closes by itself after this long
    double videoSeconds = 2.0;         // a video watched to its end
};

class SimServices {
public:
    explicit SimServices(SimTiming timing = {});
    ~SimServices();
    SimServices(const SimServices&) = delete;
    SimServices& operator=(const SimServices&) = delete;

    sdk::Services::Set AsServices();

    // ---- the world (main thread) ----------------------------------------------------------------
    void SetInterstitial(Network network, bool ready);
    void SetVideo(Network network, VideoFill fill);
    void SetVideoOutcome(VideoOutcome outcome);  // the next videos, until changed
    void SetRewardOrder(Network network, RewardOrder order);  // AdMob and IronSource
    bool InterstitialReady(Network network) const;
    VideoFill Video(Network network) const;
    VideoOutcome Outcome() const { return outcome_; }
    RewardOrder Order(Network network) const;
    const SimTiming& timing() const { return timing_; }

    // How many ads of that network and kind were shown since the last Take.
    int Shown(Network network, AdKind kind) const;
    int TakeShown(Network network, AdKind kind);

    // A full-screen ad is on screen: the application is paused behind it.
    bool FullScreenUp() const { return fullScreen_; }

    // ---- the host -------------------------------------------------------------------------------
    // Advances the simulation's clock; due loads and ad ends run here and send their events out.
    void Tick(double realSeconds);
    // Waits until every event sent so far has been delivered.
    void Flush() { worker_.Flush(); }
    // The program ended: ads on screen, loads in flight and whatever the networks held go; the
    // world's settings and the records stay.
    void EndRun();
    double Now() const { return now_; }

    // ---- for the simulated networks -------------------------------------------------------------
    using Work = std::function<void()>;
    // Runs `work` on the ticking thread once `seconds` have passed.
    void After(double seconds, Work work);
    // Runs `work` on the worker thread.
    void Deliver(Work work) { worker_.Post(std::move(work)); }
    // Puts a full-screen ad up for `seconds`: the application pauses, `opened` goes out, and when it
    // ends the application resumes and `closed` goes out.
    void ShowFullScreen(Network network, AdKind kind, double seconds, Work opened, Work closed);

    SimAdMob& admob() { return *admob_; }
    SimIronSource& ironSource() { return *ironSource_; }
    SimEngineAds& engineAds() { return *engineAds_; }
    SimDevice& device() { return *device_; }
    SimWebView& webView() { return *webView_; }

private:
    struct Timer {
        double due;
        std::uint64_t order;
        Work work;
    };

    SimTiming timing_;
    std::map<Network, bool> interstitial_;
    std::map<Network, VideoFill> video_;
    std::map<Network, RewardOrder> order_;
    VideoOutcome outcome_ = VideoOutcome::Finish;
    std::map<std::pair<Network, AdKind>, int> shown_;
    bool fullScreen_ = false;
    double now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Timer> timers_;
    // Destroyed first (declared last): the worker finishes its deliveries while the networks exist.
    std::unique_ptr<SimAdMob> admob_;
    std::unique_ptr<SimIronSource> ironSource_;
    std::unique_ptr<SimEngineAds> engineAds_;
    std::unique_ptr<SimDevice> device_;
    std::unique_ptr<SimWebView> webView_;
    SimWorker worker_;
};

std::string_view NetworkName(Network network);  // "admob", "ironsource", "engineads"

}  // namespace dh::sdk::sim
