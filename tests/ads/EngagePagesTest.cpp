// The engagement layer's small pages: the social panel's rotation table, a visit through the panel,
// the pre-fail page template, the first launch's full-screen switch and the social-network controller.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/FacebookController.h"
#include "ads/FullScreenController.h"
#include "ads/PreLFPage.h"
#include "ads/SocialBtnsController.h"
#include "platform/runtime/GameObject.h"
#include "platform/sdk/sim/SimFacebook.h"
#include "platform/ui/Widget.h"
#include "tests/services/EngageWorld.h"

namespace dh::test {
namespace {

// The tests build small scenes through the base fixture's Run, act on the page components through
// their static instances, and read the outcome from object activity, stored preferences, the log
// or the simulated social service. The panel and pre-fail tests call Open and Close themselves,
// while the full-screen and social-network components start working once their scene runs.
// Preferences carry state from one opening or run to the next, so tests that depend on them set or
// clear the keys before starting a scene.
class EngagePagesTest : public EngageWorld {
protected:
    // The panel with its four buttons, each with a coins text.
    void StartPanel() {
        Run([] {
            GameObject* panel = GameObject::Create("SocialBtnsController");
            auto& s = panel->AddComponent<SocialBtnsController>();
            // The three arrays run in parallel: index 2 is the Twitter button, its coins text and
            // its object name. A new service has to take the same position in each of them.
            Ref<GameObject>* buttons[] = {&s.FacebookBtn, &s.YoutubeBtn, &s.TwitterBtn, &s.InstagramBtn};
            Ref<Text>* texts[] = {&s.FBCoinsTxt, &s.YoutubeCoinsTxt, &s.TwitterCoinsTxt, &s.InstagramCoinsTxt};
            const char* names[] = {"FacebookBtn", "YoutubeBtn", "TwitterBtn", "InstagramBtn"};
            for (int i = 0; i < 4; ++i) {
                GameObject* b = GameObject::Create(names[i], panel);
                *buttons[i] = b;
                *texts[i] = &GameObject::Create("Coins", b)->AddComponent<Text>();
            }
            // The two amounts differ, so a text filled with the other service's reward would be
            // noticed. Twitter and Instagram keep the component's own defaults.
            s.FBRewardCoins = 100;
            s.YoutubeRewardCoins = 50;
        });
    }
    SocialBtnsController& panel() { return *SocialBtnsController::instance; }
    // The one button shown ("" for none).
    std::string Shown() {
        std::string shown;
        // Names are joined with a plus sign, so two buttons shown together read as
        // "FacebookBtn+YoutubeBtn" and fail the comparison instead of passing for one. It reads
        // each button's own flag, so a hidden panel does not change the answer.
        for (GameObject* b : {panel().FacebookBtn.get(), panel().YoutubeBtn.get(), panel().TwitterBtn.get(),
                              panel().InstagramBtn.get()})
            if (b->activeSelf()) shown += (shown.empty() ? "" : "+") + b->name;
        return shown;
    }
};

TEST_F(EngagePagesTest, SocialPanelOffersTheUnvisitedServicesInTurn) {
    // The stored number is the position to try next, counting Facebook as 0, and an opening stores
    // the shown position plus one. With 1 stored and YouTube visited, position 1 is skipped,
    // Twitter at 2 is shown and 3 is stored. A stored 4 wraps round to Facebook and becomes 1.
    // When every service is visited, the number is not touched.
    const struct {
        const char* what;
        std::optional<int> stored;  // "ScocialBtnType" before the opening; none: absent
        std::vector<const char*> visited;
        const char* shown;
        int storedAfter;
    } cases[] = {
        {"fresh installation", std::nullopt, {}, "FacebookBtn", 1},
        {"then YouTube", 1, {}, "YoutubeBtn", 2},
        {"then Twitter", 2, {}, "TwitterBtn", 3},
        {"then Instagram", 3, {}, "InstagramBtn", 4},
        {"after Instagram: Facebook again", 4, {}, "FacebookBtn", 1},
        {"YouTube visited: skipped", 1, {"YoutubeUsed"}, "TwitterBtn", 3},
        {"after Instagram, Facebook visited", 4, {"FacebookUsed"}, "YoutubeBtn", 2},
        {"Instagram visited, at Instagram", 3, {"InstagramUsed"}, "FacebookBtn", 1},
        {"all visited: nothing, index left", 2, {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}, "", 2},
        {"a damaged index starts at Facebook", -7, {}, "FacebookBtn", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlives a case, so the index and the visited marks of the previous one are
        // removed first.
        for (const auto& [key, value] : Prefs::Current()->All()) Prefs::Current()->DeleteKey(key);
        // An absent key is a case of its own, so nothing is written for it, not even a zero.
        if (c.stored) Prefs::SetInt(SocialBtnsController::kScocialBtnType, *c.stored);
        for (const char* key : c.visited) Prefs::SetString(key, "true");
        StartPanel();  // enabling the panel opens it, once
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Prefs::GetInt(SocialBtnsController::kScocialBtnType), c.storedAfter);
        EXPECT_EQ(panel().IsFoundPossibility, std::string(c.shown) != "");
    }
    // Successive openings take the services in turn; the coins texts show each reward.
    for (const auto& [key, value] : Prefs::Current()->All()) Prefs::Current()->DeleteKey(key);
    StartPanel();
    EXPECT_EQ(panel().FBCoinsTxt->text, "100");
    EXPECT_EQ(panel().YoutubeCoinsTxt->text, "50");
    std::vector<std::string> seen;
    // Each pass notes the button before closing, so the first entry comes from the opening
    // StartPanel caused and the fifth shows the wrap back to Facebook. The opening at the end of
    // the last pass is not noted.
    for (int i = 0; i < 5; ++i) {
        seen.push_back(Shown());
        panel().Close();
        EXPECT_FALSE(panel().gameObject().activeSelf());
        panel().Open();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"FacebookBtn", "YoutubeBtn", "TwitterBtn", "InstagramBtn", "FacebookBtn"}));
}

TEST_F(EngagePagesTest, PreFailPageReportsItselfAndClosesIntoTheLevelFailPage) {
    Prefs::SetString("IsGotWelcomeGift", "true");  // the ad manager waits for the menu meanwhile
    Run([] {
        GameObject::Create("AdManager")->AddComponent<AdManager>();
        GameObject* page = GameObject::Create("PreLFPage");
        auto& pre = page->AddComponent<PreLFPage>();
        pre.PopUp = GameObject::Create("Panel", page);
        pre.Desc = &GameObject::Create("Desc", pre.PopUp.get())->AddComponent<Text>();
        pre.WatchToContinueBtn = GameObject::Create("WatchToContinueBtn", pre.PopUp.get());
        pre.CloseBtn = GameObject::Create("CloseBtn", pre.PopUp.get());
        // Hidden beforehand, so that finding it active later proves that Open switched it on.
        pre.WatchToContinueBtn->SetActive(false);
        GameObject* fail = GameObject::Create("LevelFailPopup");
        fail->SetActive(false);
        pre.LevelFailPage = fail;
    });
    PreLFPage& pre = *PreLFPage::instance;
    EXPECT_FALSE(pre.gameObject().activeSelf());  // it starts hidden
    // Start-up lines are dropped so that index 0 below is the first line Open writes.
    ClearLog();
    pre.Open();
    EXPECT_EQ(log.at(0), "----- RunActions pageType=PreLF");
    EXPECT_TRUE(pre.gameObject().activeSelf());
    EXPECT_EQ(pre.Desc->text, "You Crashed");
    EXPECT_TRUE(pre.WatchToContinueBtn->activeSelf());
    Seconds(0.1);
    EXPECT_GT(pre.PopUp->transform().localPosition.y, 100);    // dropping in from above
    EXPECT_LT(pre.CloseBtn->transform().localScale.x, 0.01f);  // waits half a second, then grows
    Seconds(1.2);
    EXPECT_NEAR(pre.PopUp->transform().localPosition.y, 0, 1e-3);
    EXPECT_NEAR(pre.CloseBtn->transform().localScale.x, 1, 1e-3);
    pre.WatchVideoBtnClick();
    EXPECT_FALSE(pre.gameObject().activeSelf());
    // Leaving through the video button has hidden the page, so it is opened again to try the other
    // way out, Close, which brings up the level-fail page.
    pre.Open();
    pre.Close();
    EXPECT_FALSE(pre.gameObject().activeSelf());
    EXPECT_TRUE(pre.LevelFailPage->activeSelf());
}

TEST_F(EngagePagesTest, FullScreenSwitchesOnceAfterASecondOnTheFirstLaunchOnly) {
    // Called twice over the same preferences: the second start finds the mark the first one
    // stored.
    auto start = [this] { Run([] { GameObject::Create("Framework")->AddComponent<FullScreenController>(); }); };
    start();
    EXPECT_FALSE(Runtime::Current()->fullScreen);
    // The two waits bracket the switch: still off at 0.9 seconds, on at 1.1.
    Seconds(0.9);
    EXPECT_FALSE(Runtime::Current()->fullScreen);
    Seconds(0.2);
    EXPECT_TRUE(Runtime::Current()->fullScreen);
    EXPECT_EQ(Prefs::GetInt(FullScreenController::kEnableFullScreen), 1);
    start();
    Runtime::Current()->fullScreen = true;  // the player's choice stays
    Seconds(1.5);
    EXPECT_TRUE(Runtime::Current()->fullScreen);
}

TEST_F(EngagePagesTest, SocialNetworkSignInAndShare) {
    auto& fb = sim().facebook();
    Run([] { GameObject::Create("Framework")->AddComponent<FacebookController>(); });
    Frames(1);
    EXPECT_TRUE(fb.IsInitialized());
    EXPECT_EQ(fb.activations(), 1);

    FacebookController& c = *FacebookController::instance;
    // A refused sign-in comes first, so the accepted one below also shows that a refusal does not
    // block another try.
    fb.SetLoginAccepted(false);
    c.FBLogIn();
    Frames(1);
    EXPECT_TRUE(Logged("User cancelled login"));
    // The whole list is compared, with order and repeats: one sign-in attempt asks for
    // public_profile twice and for email once.
    EXPECT_EQ(fb.askedPermissions(), (std::vector<std::string>{"public_profile", "public_profile", "email"}));
    fb.SetLoginAccepted(true);
    c.FBLogIn();
    Frames(1);
    EXPECT_TRUE(fb.IsLoggedIn());
    EXPECT_TRUE(Logged("-------- Facebook permission=email"));
    c.FBLogIn();  // signed in: the same button signs out
    // Signing out is checked without running a frame, unlike the sign-in and share answers, which
    // are read one frame after the request.
    EXPECT_FALSE(fb.IsLoggedIn());

    c.FBShare();
    Frames(1);
    EXPECT_TRUE(Logged("-------- ShareLink success!"));
    ASSERT_EQ(fb.sharedLinks().size(), 1u);

    // A failing initialisation is said, and the next run, with the service already up, only reports
    // an activation.
    fb.SetInitFails(true);
    ClearLog();
    Run([] { GameObject::Create("Framework")->AddComponent<FacebookController>(); });
    Frames(1);
    EXPECT_TRUE(Logged("Failed to Initialize the Facebook SDK"));
}

}  // namespace
}  // namespace dh::test
