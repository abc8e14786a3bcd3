// The simulated outside services, as one world a test, a scenario or the desktop game sets up: per ad
// network whether it has an interstitial and a rewarded video to give, how videos end, what the
// device reports, and a record of what was shown, toasted and opened. The simulation keeps its own
// real-time clock, which the host advances each frame: loads take a little while, and while a
// full-screen ad is up the application is paused. Every event goes out from the simulation's worker
// thread.
//
// A full-screen ad ends in one of two ways. Timed (scripts and tests): it closes by itself after a
// set time, and a video ends the way the world's outcome said when it was shown. By the host (a
// player at the desktop): it stays up until the host ends it, and a video ends with the outcome the
// host chooses then (watched to the end, skipped or closed early).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
class SimPush;
class SimGameServices;
class SimFacebook;

enum class Network { AdMob, IronSource, EngineAds };
enum class AdKind { Interstitial, Video };
enum class VideoFill { Ready, None, FailLoad };
enum class VideoOutcome { Finish, Skip, CloseEarly, Fail };
enum class RewardOrder { BeforeClose, AfterClose };
enum class AdEnding { Timed, ByHost };

struct SimTiming {
    double loadSeconds = 0.25;
    double interstitialSeconds = 1.0;  // an interstitial closes by itself after this long
    double videoSeconds = 2.0;         // a video watched to its end
};

// The full-screen ad on top of the screen, as the host shows it.
struct FullScreenAd {
    Network network;
    AdKind kind;
    double elapsed;  // seconds of the simulation's clock since it went up
    double seconds;  // a video's length; an interstitial's time on screen when it closes by itself
    bool hostEnds;   // it stays up until the host ends it
};

// What the host did at a service for the player (the desktop's ad, sign-in, game-services and
// notification overlays), as a recorder of the session hears it.
struct HostAction {
    enum class Kind { EndFullScreen, AnswerSignIn, CloseScreen, OpenNotification };
    Kind kind = Kind::EndFullScreen;
    VideoOutcome outcome = VideoOutcome::Finish;  // EndFullScreen
    bool accept = false;                          // AnswerSignIn
    std::int64_t id = 0;                          // OpenNotification
};

class SimServices {
public:
    explicit SimServices(SimTiming timing = {});
    ~SimServices();
    SimServices(const SimServices&) = delete;
    SimServices& operator=(const SimServices&) = delete;

    sdk::Services::Set AsServices();
    // Where the services that keep state (push, game services) keep their files; reads them.
    void SetDataFolder(const std::filesystem::path& folder);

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
    // For the ads shown from now on.
    void SetTiming(const SimTiming& timing) { timing_ = timing; }
    void SetEnding(AdEnding ending) { ending_ = ending; }
    AdEnding Ending() const { return ending_; }

    // How many ads of that network and kind were shown since the last Take.
    int Shown(Network network, AdKind kind) const;
    int TakeShown(Network network, AdKind kind);

    // A full-screen ad is on screen: the application is paused behind it.
    bool FullScreenUp() const { return !screen_.empty(); }
    // How many are up at once (the game should never ask for a second while one shows).
    std::size_t FullScreenCount() const { return screen_.size(); }

    // ---- the host -------------------------------------------------------------------------------
    // Advances the simulation's clock; due loads and ad ends run here and send their events out.
    void Tick(double realSeconds);
    // Waits until every event sent so far has been delivered.
    void Flush() { worker_.Flush(); }
    // The program ended: ads on screen, loads in flight and whatever the networks held go; the
    // world's settings and the records stay.
    void EndRun();
    double Now() const { return now_; }
    // The full-screen ad on top, if one is up.
    std::optional<FullScreenAd> OnScreen() const;
    // Ends the ad on top now, whichever way it was to end: a video ends with `outcome` (Finish: it
    // was watched to the end and rewards; Skip and CloseEarly: no reward; Fail counts as closed
    // early), an interstitial simply closes. False when no ad is up.
    bool EndFullScreen(VideoOutcome outcome);
    // Hears each host action that took effect (EndFullScreen here, the sign-in dialog's answer, a
    // game-services screen closed, a notification of the tray opened).
    void SetHostWatch(std::function<void(const HostAction&)> watch) { hostWatch_ = std::move(watch); }
    void TellHost(const HostAction& action) const {
        if (hostWatch_) hostWatch_(action);
    }

    // ---- for the simulated networks -------------------------------------------------------------
    using Work = std::function<void()>;
    // Runs `work` on the ticking thread once `seconds` have passed.
    void After(double seconds, Work work);
    // Runs `work` on the worker thread.
    void Deliver(Work work) { worker_.Post(std::move(work)); }
    using End = std::function<void(VideoOutcome)>;
    // Puts a full-screen ad up: the application pauses and `opened` goes out. `seconds` is a video's
    // length or an interstitial's time on screen; `outcome` is how a video ends when it ends by
    // itself (what the world said when it was shown). A timed ad ends by itself: an interstitial
    // after `seconds`, a video after the part of it that outcome watches. A failing video, or any ad
    // while the world ends them by timer, is timed; otherwise the host ends it. When it ends the
    // application resumes and `ended` runs on the ticking thread with the outcome it ended with, to
    // send the network's closing events.
    void ShowFullScreen(Network network, AdKind kind, double seconds, VideoOutcome outcome, Work opened,
                        End ended);

    SimAdMob& admob() { return *admob_; }
    SimIronSource& ironSource() { return *ironSource_; }
    SimEngineAds& engineAds() { return *engineAds_; }
    SimDevice& device() { return *device_; }
    SimWebView& webView() { return *webView_; }
    SimPush& push() { return *push_; }
    SimGameServices& gameServices() { return *gameServices_; }
    SimFacebook& facebook() { return *facebook_; }

private:
    struct Timer {
        double due;
        std::uint64_t order;
        Work work;
    };
    struct Up {
        std::uint64_t serial;
        FullScreenAd ad;
        double shownAt;
        End ended;
    };
    void EndUp(std::uint64_t serial, VideoOutcome outcome);

    SimTiming timing_;
    std::map<Network, bool> interstitial_;
    std::map<Network, VideoFill> video_;
    std::map<Network, RewardOrder> order_;
    VideoOutcome outcome_ = VideoOutcome::Finish;
    std::map<std::pair<Network, AdKind>, int> shown_;
    AdEnding ending_ = AdEnding::Timed;
    std::function<void(const HostAction&)> hostWatch_;
    std::vector<Up> screen_;  // the ads on screen, the top one last
    std::uint64_t nextSerial_ = 0;
    double now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Timer> timers_;
    // Destroyed first (declared last): the worker finishes its deliveries while the networks exist.
    std::unique_ptr<SimAdMob> admob_;
    std::unique_ptr<SimIronSource> ironSource_;
    std::unique_ptr<SimEngineAds> engineAds_;
    std::unique_ptr<SimDevice> device_;
    std::unique_ptr<SimWebView> webView_;
    std::unique_ptr<SimPush> push_;
    std::unique_ptr<SimGameServices> gameServices_;
    std::unique_ptr<SimFacebook> facebook_;
    SimWorker worker_;
};

std::string_view NetworkName(Network network);  // "admob", "ironsource", "engineads"

}  // namespace dh::sdk::sim
