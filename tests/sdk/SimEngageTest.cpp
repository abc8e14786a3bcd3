// The simulated push and game services: what they keep survives a new simulation on the same folder,
// a damaged file is set aside and the service starts afresh, a notification goes to the tray when the
// device's clock reaches it, an open before the start is reported once the start is finished, and
// sign-ins end as the world or the host says.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/runtime/Log.h"
#include "platform/sdk/DateText.h"
#include "platform/sdk/sim/GameServicesFile.h"
#include "platform/sdk/sim/PushFile.h"
#include "platform/sdk/sim/SimDevice.h"
#include "platform/sdk/sim/SimGameServices.h"
#include "platform/sdk/sim/SimPush.h"
#include "platform/sdk/sim/SimServices.h"

namespace dh::sdk::sim {
namespace {

// Gives each test its own data folder and collects the errors logged while it runs. Tests build
// simulations with World; a second one on the same folder stands for a later launch.
class SimEngageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side out of each other's
        // folders. Clearing the folder first removes leftovers from an earlier process that had
        // the same id.
        dir_ = std::filesystem::temp_directory_path() /
               ("dh-engage-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed. Only error lines are kept.
        previous_ = SetLogSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        SetLogSink(previous_);
        std::filesystem::remove_all(dir_);
    }
    // Every simulation starts at 10:00 on 23 December 2026, whatever an earlier one on the folder
    // had reached. Stored files are read during this call, so any error about them is already in
    // errors when it returns.
    std::unique_ptr<SimServices> World() {
        auto sim = std::make_unique<SimServices>();
        sim->device().SetClock(*ParseIsoLocal("2026-12-23T10:00:00"));
        sim->SetDataFolder(dir_);
        return sim;
    }
    // Starts the push service and posts one notification due `hours` ahead.
    static void Post(SimServices& sim, double hours, std::optional<PushMap> data = std::nullopt) {
        auto& push = sim.push();
        if (!push.started()) {
            push.BeginStart("app");
            push.FinishStart();
        }
        // The text form holds whole seconds only, so the fraction is dropped before the delay is
        // added. A delay of 48 hours adds 172800 seconds, and 0 makes the notification due at
        // once.
        const auto due = std::chrono::floor<std::chrono::seconds>(sim.device().UtcNow()) +
                         std::chrono::seconds(static_cast<long long>(hours * 3600));
        // Built after the start above, so that the recipient is the user id the service holds once
        // it is running.
        PushRequest request{{"contents", PushMap{{"en", "Come back"}}},
                            {"include_player_ids", std::vector<std::string>{sim.push().CurrentState().subscription.userId}},
                            {"send_after", FormatUniversalFull(due)}};
        if (data) request["data"] = *data;
        push.Post(request, nullptr, nullptr);
    }
    std::filesystem::path dir_;
    std::vector<std::string> errors;
    LogSink previous_;
};

TEST_F(SimEngageTest, PushNotificationsOutliveTheSimulationAndReachTheTrayWhenDue) {
    {
        // The inner block destroys the first simulation before the second one opens the same
        // folder, as when a process has ended.
        auto sim = World();
        Post(*sim, 48, PushMap{{"coins", "100"}});
        EXPECT_EQ(sim->push().Waiting(), 1);
        // 47.9 hours is six minutes short of the due time, so the notification must still be
        // waiting.
        sim->device().ShiftClock(47.9);
        sim->Tick(0);
        EXPECT_TRUE(sim->push().Tray().empty());
    }
    auto sim = World();
    ASSERT_EQ(sim->push().Waiting(), 1);
    const auto last = sim->push().LastAccepted();
    ASSERT_TRUE(last);
    // The times are in seconds, so dividing by 3600 gives hours. The tolerance allows for
    // floating-point rounding.
    EXPECT_NEAR((last->dueUtc - last->postedUtc) / 3600, 48, 1e-9);
    EXPECT_EQ(last->data, (PushMap{{"coins", "100"}}));
    // The new simulation's clock is back at 10:00, so the whole 48 hours must pass again, not just
    // the missing 0.1.
    sim->device().ShiftClock(48);
    // A tick of zero length lets the service compare due times with the shifted clock without
    // adding time of its own.
    sim->Tick(0);
    EXPECT_EQ(sim->push().Waiting(), 0);
    ASSERT_EQ(sim->push().Tray().size(), 1u);
    sim->push().ClearTray();
    EXPECT_TRUE(sim->push().Tray().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SimEngageTest, DamagedFilesAreSetAsideAndTheServicesStartAfresh) {
    using namespace std::string_view_literals;
    // The push cases hold a word where a time belongs, an id that is not below the next one to
    // give, an unknown escape and another format version. The sv suffix keeps the bytes from the
    // embedded NUL onwards, which a plain C string would lose.
    const struct {
        const char* file;
        std::string_view bytes;
    } cases[] = {
        {"push-notifications.txt", "dinohaul-push\t1\nuser\tu\nnext\t2\nn\t1\twaiting\t10\tten\tText\tnone\n"},
        {"push-notifications.txt", "dinohaul-push\t1\nuser\tu\nnext\t1\nn\t1\twaiting\t10\t20\tText\tnone\n"},
        {"push-notifications.txt", "dinohaul-push\t1\nuser\tu\nnext\t2\nn\t1\twaiting\t10\t20\tT\\x\tnone\n"},
        {"push-notifications.txt", "dinohaul-push\t2\n"},
        {"game-services.txt", "dinohaul-gameservices\t1\nbest\t10\n"},
        {"game-services.txt", "dinohaul-gameservices\t1\nconsent\tyes\0\n"sv},
        {"game-services.txt", "\x89PNG\r\n"},
    };
    for (const auto& c : cases) {
        errors.clear();
        // A clean folder for each case keeps a .damaged file from the previous one from satisfying
        // the check below.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before World reads it. Binary mode stops line endings from being translated.
        std::ofstream(dir_ / c.file, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        auto sim = World();
        // Exactly one error is expected: the service whose file is absent must start without
        // complaint.
        EXPECT_EQ(errors.size(), 1u) << c.bytes;
        EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string(c.file) + ".damaged"))) << c.bytes;
        EXPECT_EQ(sim->push().Waiting(), 0);
        EXPECT_FALSE(sim->gameServices().bestScore());
        // Afresh, and kept again from now on.
        Post(*sim, 48);
        EXPECT_EQ(sim->push().Waiting(), 1);
    }
}

TEST_F(SimEngageTest, FilesReadBackWhatWasWritten) {
    PushFile push;
    // The tab here, and the line break, backslash and equals signs below, could be mistaken for
    // the file's own separators, so they must be escaped on writing and restored on reading.
    push.userId = "u\tser";
    push.nextId = 4;
    push.notifications = {{1, StoredNotification::State::Done, 10, 20, "line one\nline two", std::nullopt},
                          {3, StoredNotification::State::Waiting, 30, 40, "a=b \\ c", PushMap{{"coins", "1=2"}}}};
    std::string error;
    const auto back = ParsePushFile(WritePushFile(push), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->userId, push.userId);
    ASSERT_EQ(back->notifications.size(), 2u);
    EXPECT_EQ(back->notifications[0].text, "line one\nline two");
    EXPECT_EQ(back->notifications[1].data, (PushMap{{"coins", "1=2"}}));

    // A negative best score checks that the sign survives and that the value isn't taken for a
    // missing score.
    GameServicesFile gs{true, -5, {"A1", "B2"}};
    const auto gsBack = ParseGameServicesFile(WriteGameServicesFile(gs), error);
    ASSERT_TRUE(gsBack) << error;
    EXPECT_TRUE(gsBack->consented);
    EXPECT_EQ(gsBack->bestScore, -5);
    EXPECT_EQ(gsBack->achievements, gs.achievements);
}

TEST_F(SimEngageTest, PostsAreRefusedWithoutStartNetworkOrTheWorldsConsent) {
    auto sim = World();
    std::atomic<int> ok{0}, refused{0};
    // Flush waits for the answer to be delivered, so the counters can be read as soon as this
    // returns.
    auto post = [&] {
        sim->push().Post({{"contents", PushMap{{"en", "x"}}},
                          {"include_player_ids", std::vector<std::string>{sim->push().CurrentState().subscription.userId}},
                          {"send_after", std::string("Wednesday, 23 December 2026 12:00:00")}},
                         [&](const PushMap&) { ++ok; }, [&](const PushMap&) { ++refused; });
        sim->Flush();
    };
    post();  // not started
    sim->push().BeginStart("app");
    sim->push().FinishStart();
    sim->device().SetReachability(Reachability::NotReachable);
    post();
    // Each condition is restored before the next is broken, so every refusal has a single cause.
    sim->device().SetReachability(Reachability::ReachableViaLocalAreaNetwork);
    sim->push().SetAcceptsPosts(false);
    post();
    EXPECT_EQ(refused, 3);
    sim->push().SetAcceptsPosts(true);
    post();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(sim->push().Waiting(), 1);
}

TEST_F(SimEngageTest, TheFirstStartsPermissionReachesObserversRegisteredRightAfterIt) {
    // The game registers its observers after finishing the start; however quick the worker, the
    // prompt's answer must not have gone by then (it would be heard on some runs and not others).
    auto sim = World();
    sim->push().BeginStart("app");
    sim->push().FinishStart();
    sim->Flush();  // the worker has had all the time it needs
    // The observers are added only after the worker has gone idle, so a count of 1 proves that the
    // change was held back for them.
    std::atomic<int> permission{0}, subscription{0};
    sim->push().PermissionChanged.Add([&](const PushChange<PushPermission>& c) { permission += c.to.granted; });
    sim->push().SubscriptionChanged.Add([&](const PushChange<PushSubscription>& c) { subscription += c.to.subscribed; });
    // The tick releases the held changes and the flush waits until the observers have run. Both
    // are needed before the counts are read.
    sim->Tick(1.0 / 60);
    sim->Flush();
    EXPECT_EQ(permission, 1);
    EXPECT_EQ(subscription, 1);
}

TEST_F(SimEngageTest, AnOpenBeforeTheStartIsReportedOnceTheStartIsFinished) {
    auto sim = World();
    std::atomic<int> opened{0};
    // Counts only opens that carry exactly this data, so losing the data on the way fails the test
    // just as a missing event would.
    sim->push().NotificationOpened.Add([&](const PushOpened& o) {
        if (o.notification.additionalData == PushMap{{"coins", "250"}}) ++opened;
    });
    sim->push().OpenWith(PushMap{{"coins", "250"}});
    sim->Flush();
    EXPECT_EQ(opened, 0);
    sim->push().BeginStart("app");
    sim->Flush();
    EXPECT_EQ(opened, 0);  // the game adds its handlers between the two
    sim->push().FinishStart();
    sim->Flush();
    EXPECT_EQ(opened, 1);

    // The host's banner opens a tray notification with its own data, once.
    Post(*sim, 0, PushMap{{"coins", "250"}});
    // Due at once, the notification is in the tray without any tick.
    ASSERT_EQ(sim->push().Tray().size(), 1u);
    const auto id = sim->push().Tray()[0].id;
    // Opening takes the notification out of the tray, so a second open with the same id finds
    // nothing and raises no event. The count goes from 1 to 2, not 3.
    EXPECT_TRUE(sim->push().Open(id));
    EXPECT_FALSE(sim->push().Open(id));
    sim->Flush();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(sim->push().Tray().empty());
}

TEST_F(SimEngageTest, SignInsEndAsTheWorldOrTheHostSays) {
    auto sim = World();
    auto& gs = sim->gameServices();
    gs.Initialize({});
    gs.Activate();
    std::atomic<int> yes{0}, no{0};
    auto answer = [&](bool success) { ++(success ? yes : no); };
    // Ticking gives a pending sign-in time to end, and flushing then delivers its answer. Checks
    // on the counters come after both.
    auto settle = [&] {
        sim->Tick(1);
        sim->Flush();
    };

    gs.SetSignInOutcome(false);
    gs.Authenticate(false, answer);
    settle();
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(gs.IsAuthenticated());
    gs.ShowLeaderboardScreen();
    EXPECT_EQ(gs.screen(), SimGameServices::Screen::None);  // only while signed in

    // At the desktop an interactive sign-in waits for the player's answer; a silent one needs consent.
    sim->SetEnding(AdEnding::ByHost);
    // The first argument is true for a silent sign-in and false for an interactive one. No consent
    // has been given yet, so this fails without waiting for the host and brings the refusals to 2.
    gs.Authenticate(true, answer);
    settle();
    EXPECT_EQ(no, 2);
    gs.Authenticate(false, answer);
    settle();
    // Time alone doesn't end this sign-in: after a full second it still waits, until AnswerSignIn
    // settles it.
    EXPECT_TRUE(gs.SignInWaiting());
    ASSERT_TRUE(gs.AnswerSignIn(true));
    sim->Flush();
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(gs.IsAuthenticated());
    // The two interactive attempts are the one the world refused and the one the player accepted.
    // The silent attempt is counted although it failed.
    EXPECT_EQ(gs.interactiveSignIns(), 2);
    EXPECT_EQ(gs.silentSignIns(), 1);

    // The next run signs in silently on the consent kept in the file.
    sim->EndRun();
    // The first simulation object still exists here, so the consent must already be on disk and
    // not wait for its destructor.
    auto next = World();
    next->SetEnding(AdEnding::ByHost);
    next->gameServices().Initialize({});
    next->gameServices().Activate();
    next->gameServices().Authenticate(true, answer);
    next->Tick(1);
    next->Flush();
    EXPECT_EQ(yes, 2);
    EXPECT_TRUE(next->gameServices().IsAuthenticated());
}

}  // namespace
}  // namespace dh::sdk::sim
