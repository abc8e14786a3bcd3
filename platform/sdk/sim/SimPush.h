// The simulated push service. It keeps what it accepted in a file of the data folder (so it survives
// restarts), answers this device's ids with or without a push token as the world says, accepts or
// refuses posts as the world says (and refuses them while the device is offline), and delivers a
// notification into the tray once the device's clock reaches its due time; while a started game is
// in front it reports the arrival too. A tray notification the player opens (the desktop's banner,
// or a script's `push open`) is reported to the game once its start is finished.
//
// Main thread for every call; answers and events go out on the simulation's worker thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/PushService.h"
#include "platform/sdk/sim/PushFile.h"

namespace dh::sdk::sim {

class SimServices;

class SimPush : public PushService {
public:
    explicit SimPush(SimServices& world);

    void SetLogLevel(PushLogLevel log, PushLogLevel alerts) override;
    void BeginStart(const std::string& appId) override;
    void FinishStart() override;
    void SetDisplayInFront(PushDisplay display) override;
    PushState CurrentState() const override;
    void RequestIds(IdsAnswer answer) override;
    void Post(const PushRequest& request, PostAnswer success, PostAnswer failure) override;
    void ClearTray() override;

    // ---- the world ------------------------------------------------------------------------------
    // Where the service keeps its notifications; reads what is there (a damaged file is set aside).
    void SetDataFile(std::filesystem::path file);
    void SetHasToken(bool hasToken);
    void SetAcceptsPosts(bool accepts);
    // The player opens a notification of the game carrying `data` (none: no data). It takes the
    // newest one from the tray when there is one.
    void OpenWith(std::optional<PushMap> data);

    // ---- checks and the host --------------------------------------------------------------------
    struct Notification {
        std::int64_t id;
        std::string text;
        std::optional<PushMap> data;
        double postedUtc;  // seconds since 1970
        double dueUtc;
    };
    // Accepted and not yet due by the device's clock.
    int Waiting() const;
    std::optional<Notification> LastAccepted() const;
    // Due and neither opened nor cleared, oldest first.
    std::vector<Notification> Tray() const;
    // The player opens that notification of the tray; false when it is not there.
    bool Open(std::int64_t id);
    const std::string& appId() const { return appId_; }
    bool started() const { return started_; }
    PushLogLevel logLevel() const { return logLevel_; }

    // Moves the notifications whose time has come into the tray (the host's tick).
    void Tick();
    // The program ended: the service is no longer started; the notifications stay.
    void EndRun();

private:
    void Save();
    void Deliver(PushOpened opened);
    void RaiseSubscriptionChange(const PushSubscription& before);
    PushSubscription Subscription() const;
    std::int64_t NowUtc() const;

    SimServices& world_;
    std::filesystem::path file_;
    PushFile state_;
    bool hasToken_ = true;
    bool acceptsPosts_ = true;
    std::string appId_;
    bool starting_ = false;
    bool started_ = false;
    bool everStarted_ = false;
    PushLogLevel logLevel_ = PushLogLevel::None;
    PushDisplay display_ = PushDisplay::InAppAlert;
    std::vector<PushOpened> opensWaiting_;  // opened before the start was finished
};

}  // namespace dh::sdk::sim
