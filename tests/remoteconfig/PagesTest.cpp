// The pages of cross-promotion as a player meets them: the menu advertisement, the more-games panel,
// the web-view plug-in's pages behind the Back key, the exit dialog, and the plug-in's reports.
#include <gtest/gtest.h>

#include "platform/runtime/PluginOperations.h"
#include "platform/tween/Tween.h"
#include "tests/remoteconfig/RemoteWorld.h"

namespace dh {
namespace {

using test::RemoteWorld;
using namespace std::chrono_literals;

// Plays the cross-promotion pages in a running game and checks what a player would meet: which
// objects are active, which addresses reach the device, and which calls the simulated plug-in
// recorded. The menu advertisement comes in through the hosted document, while the other tests
// start the game and fill the ad manager's links and pictures by hand. Time moves by frames of
// 1/60 s, so each delay is measured by running frames and looking on both sides of it.
const char* const kMenuAd = R"(<games>
  <com.test.game mimg="img/menu.png" linkto="market://details?id=ad" MgLink="https://more.test/"
                 exitLink="https://exit.test/" />
</games>)";

// StartGame has to run before the helpers below are used, since they reach the pages through
// instance pointers that are set once the scenes are built.
class PagesTest : public RemoteWorld {
  protected:
    // A later launch that reaches the menu with the advertisement's picture in.
    void ToTheMenu() {
        Prefs::SetString("IsGotWelcomeGift", "true");
        // The document and its picture are hosted before the game starts, because the host answers
        // 404 for a path it has not been given.
        HostMenuAd(kMenuAd);
        HostImage("/ads2018/img/menu.png");
        StartGame();
        ASSERT_TRUE(Until([this] { return rt().ActiveSceneName() == "MenuScene"; }));
        ASSERT_NE(MenuAdPage::instance, nullptr);
    }
    GameObject& AdPage() { return MenuAdPage::instance->gameObject(); }
    void Back() {
        // The press is acted on while a frame runs, so a test can check the result as soon as Back
        // returns.
        rt().input().PressBack();
        Frame();
    }
    // Adding 0.5 rounds to the nearest frame: a quotient of 53.9999 for 0.9 s would otherwise be
    // cut to 53 frames instead of 54.
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
    // The name of the one button showing ("none" when none does).
    static std::string ShownButton() {
        std::string shown = "none";
        for (const Ref<GameObject>& b : LCMoreGames::instance->MGList)
            if (b->activeSelf()) {
                EXPECT_EQ(shown, "none") << "more than one button shows";
                shown = b->name;
            }
        return shown;
    }
    void GivePictures(int n) {
        // Empty textures take the place of downloaded pictures. The list is cleared first so that
        // it holds exactly n, whatever was there before.
        am().MgImgList.clear();
        for (int i = 0; i < n; ++i) am().MgImgList.push_back(std::make_shared<Texture>());
    }
    bool DialogShown() const { return ExitPopUp::instance->ExitInNoNet->activeSelf(); }
};

// ---- the menu advertisement -----------------------------------------------------------------------------

TEST_F(PagesTest, TheMenuAdvertisementShowsOnceAfterItsDelayAndFadesInOnRealTime) {
    ToTheMenu();
    EXPECT_TRUE(am().IsMenuAdOpened);
    EXPECT_FALSE(AdPage().activeSelf());
    Seconds(0.9);
    EXPECT_FALSE(AdPage().activeSelf());
    // Hidden after 0.9 s and showing after 1.1 s, so the delay lies between the two.
    Seconds(0.2);
    ASSERT_TRUE(AdPage().activeSelf());
    Image& picture = *MenuAdPage::instance->MenuAdImg;
    EXPECT_EQ(picture.texture, am().menuAdImg);
    // The picture fades in even while the game's clock stands still.
    Time::SetTimeScale(0);
    Seconds(0.5);
    EXPECT_GT(picture.color.a, 0.3f);
    EXPECT_LT(picture.color.a, 0.7f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(picture.color.a, 1);
    Time::SetTimeScale(1);
    // The close button grows in from nothing 2.5 s of game time after the page showed (0.1 s of it
    // before the pause).
    GameObject& close = *MenuAdPage::instance->CloseBtn;
    // About 0.1 s of game time passed before the pause, so this makes 2.3 s, still short of 2.5;
    // the 0.7 s that follow make 3.0 and leave time for the growing.
    Seconds(2.2);
    EXPECT_FLOAT_EQ(close.transform().localScale.x, 0);
    Seconds(0.7);
    EXPECT_FLOAT_EQ(close.transform().localScale.x, 1);

    // Closed, and back at the menu later in the run: it does not come again.
    MenuAdPage::instance->Close();
    // Loading the scene again builds a new page, so the memory of having shown the advertisement
    // cannot rest in the page object. The 2 s after it are well past the delay measured above.
    Scenes::Load("MenuScene");
    Seconds(2);
    ASSERT_NE(MenuAdPage::instance, nullptr);
    EXPECT_FALSE(AdPage().activeSelf());
}

TEST_F(PagesTest, ATapOnTheAdvertisementOpensItsLinkOnlyForWebAndStoreAddresses) {
    const struct {
        const char* link;
        bool opened;
    } cases[] = {{"market://details?id=ad", true}, {"https://ad.test/x", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false}};
    ToTheMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Cleared for each case, so that an address opened by an earlier one cannot make a refused
        // link look opened.
        device.opened.clear();
        am().MenuAdLinkTo = c.link;
        MenuAdPage::instance->showMenuAd();
        MenuAdPage::instance->MenuAdClick();
        EXPECT_TRUE(Logged(std::string("MenuAdLink=") + c.link));
        EXPECT_EQ(device.opened, c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        // The page closes on a tap whether the link was opened or refused.
        EXPECT_FALSE(AdPage().activeSelf());
        // Errors pile up over the cases, but each message holds its own link, so the match belongs
        // to this case.
        EXPECT_EQ(ErrorContaining(std::string("Refused to open \"") + c.link), !c.opened);
    }
}

// ---- the more-games panel --------------------------------------------------------------------------------

TEST_F(PagesTest, EachOpeningShowsTheNextGameAcrossRunsAndStartsOverAfterTheLast) {
    StartGame();
    GivePictures(3);
    LCMoreGames::instance->CreateMGList(3);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        am().ShowLCMoreGames();
        ASSERT_TRUE(LCMoreGames::instance->gameObject().activeSelf());
        shown.push_back(ShownButton());
        am().HideLCMoreGames();
        EXPECT_FALSE(LCMoreGames::instance->gameObject().activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"MGBtn0", "MGBtn1", "MGBtn2", "MGBtn0"}));
    // The saved index is that of the button last shown, not of the next one: after 0, 1, 2, 0 it
    // is 0, and the new run below therefore begins at MGBtn1.
    EXPECT_EQ(Prefs::GetInt("LastShownMGIndex", -1), 0);
    const Image* third = LCMoreGames::instance->MGList[2]->GetComponent<Image>();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->texture, am().MgImgList[2]);

    StopGame();  // a new run: only the saved index is left
    // Stopping the game ends its runtime, but process-wide values would outlive it; resetting them
    // makes the next start like that of a new process. The saved preferences stay, as their store
    // is opened once per test.
    ResetProcessStatics();
    StartGame();
    GivePictures(3);
    LCMoreGames::instance->CreateMGList(3);
    am().ShowLCMoreGames();
    EXPECT_EQ(ShownButton(), "MGBtn1");
}

TEST_F(PagesTest, BeforeThePicturesAreOnTheButtonsTheFirstShowsAndWithoutPicturesNothing) {
    StartGame();
    am().ShowLCMoreGames();
    EXPECT_FALSE(LCMoreGames::instance->gameObject().activeSelf());
    GivePictures(3);
    // CreateMGList has not run yet, so two openings in a row show the same button instead of
    // moving on.
    for (int i = 0; i < 2; ++i) {
        am().ShowLCMoreGames();
        EXPECT_EQ(ShownButton(), "MGBtn0");
    }
    // One more than this does not fit an int, so it also covers stepping on from the largest index
    // that can be stored.
    Prefs::SetInt("LastShownMGIndex", 2147483647);  // no button's: starts over
    LCMoreGames::instance->CreateMGList(3);
    am().ShowLCMoreGames();
    EXPECT_EQ(ShownButton(), "MGBtn0");
}

TEST_F(PagesTest, AMoreGamesButtonOpensItsLinkOnlyForWebAndStoreAddresses) {
    StartGame();
    am().MgLinkToList = {"market://details?id=a", "https://b.test/", "javascript:alert(1)"};
    // Four clicks on three links: index 3 is past the end and has to end in a logged error with
    // nothing opened.
    for (int i = 0; i < 4; ++i) LCMoreGames::instance->MGBtnClick(i);
    EXPECT_EQ(device.opened, (std::vector<std::string>{"market://details?id=a", "https://b.test/"}));
    EXPECT_TRUE(ErrorContaining("Refused to open \"javascript:alert(1)\""));
    EXPECT_TRUE(ErrorContaining("no link for more-games button 3"));
}

// ---- the Back key and the web-view plug-in ------------------------------------------------------------------

TEST_F(PagesTest, OnlineBackHidesThePageShowingOrShowsTheExitPage) {
    StartGame();
    am().ExitLink = "https://exit.test/";
    am().MgLink = "https://more.test/";
    WebViewController& web = *WebViewController::instance;
    am().ShowMoreGames();
    EXPECT_EQ(webView.Showing(), sdk::sim::SimWebView::Page::MoreGames);
    // The plug-in gets the address first and then the app's identifier; the exit page below is
    // called in the same way.
    EXPECT_EQ(webView.calls().back().args, (std::vector<std::string>{"https://more.test/", kAppId}));
    EXPECT_TRUE(web.showWebView);
    Back();
    EXPECT_EQ(webView.Showing(), sdk::sim::SimWebView::Page::None);
    EXPECT_EQ(webView.calls().back().method, "hideWebView");
    EXPECT_FALSE(web.showWebView);
    Back();
    EXPECT_EQ(webView.Showing(), sdk::sim::SimWebView::Page::Exit);
    EXPECT_EQ(webView.calls().back().args, (std::vector<std::string>{"https://exit.test/", kAppId}));
    EXPECT_TRUE(web.showExitView);
    // Offline with a page showing, Back still goes to the page.
    device.reachability = sdk::Reachability::NotReachable;
    Back();
    EXPECT_EQ(webView.Showing(), sdk::sim::SimWebView::Page::None);
    EXPECT_FALSE(web.showExitView);
    // A page that is showing decides what Back does before the network is looked at; otherwise the
    // offline dialog would have opened here.
    EXPECT_FALSE(DialogShown());
}

TEST_F(PagesTest, TheExitDialogOpensOfflineAndWithoutAnExitPage) {
    StartGame();
    const struct {
        sdk::Reachability net;
        const char* exitLink;
        // Each Back toggles the dialog, so the expected states alternate. The second case is
        // online but has no exit link, which leads to the dialog just as being offline does.
        std::vector<bool> dialogAfterEachBack;
    } cases[] = {
        {sdk::Reachability::NotReachable, "https://exit.test/", {true, false, true}},
        {sdk::Reachability::ReachableViaCarrierDataNetwork, "", {true, false}},
    };
    for (const auto& c : cases) {
        device.reachability = c.net;
        am().ExitLink = c.exitLink;
        std::vector<bool> seen;
        for (std::size_t i = 0; i < c.dialogAfterEachBack.size(); ++i) {
            Back();
            seen.push_back(DialogShown());
        }
        EXPECT_EQ(seen, c.dialogAfterEachBack);
        EXPECT_EQ(webView.Showing(), sdk::sim::SimWebView::Page::None);
        // The first case ends with the dialog open after its third press; closing it here lets the
        // next case start from a closed one.
        ExitPopUp::instance->NoClick();
    }
    // Open while offline, then online with an exit page: Back closes the dialog, then shows the page.
    device.reachability = sdk::Reachability::NotReachable;
    am().ExitLink = "https://exit.test/";
    Back();
    ASSERT_TRUE(DialogShown());
    device.reachability = sdk::Reachability::ReachableViaLocalAreaNetwork;
    // Coming online does not turn this press into an exit page: an open dialog takes it first, and
    // the page waits for the next one.
    Back();
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(webView.Showing(), sdk::sim::SimWebView::Page::None);
    Back();
    EXPECT_EQ(webView.Showing(), sdk::sim::SimWebView::Page::Exit);
}

TEST_F(PagesTest, TheDialogMovesInOnRealTimeAndItsButtonsAnswer) {
    device.reachability = sdk::Reachability::NotReachable;
    StartGame();
    Time::SetTimeScale(0);  // a paused level
    Back();
    ExitPopUp& exit = *ExitPopUp::instance;
    EXPECT_TRUE(exit.DialogOpen());
    // Early in the move the panel is still more than 100 units above its place and the No button
    // has no size. After 1.2 s in all, both have arrived, though the game's clock stands at 0.
    Seconds(0.1);
    EXPECT_GT(exit.PopUp->transform().localPosition.y, 100);
    EXPECT_FLOAT_EQ(exit.NoBtn->transform().localScale.x, 0);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(exit.PopUp->transform().localPosition.y, 0);
    EXPECT_FLOAT_EQ(exit.YesBtn->transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(exit.NoBtn->transform().localScale.x, 1);
    // Clicking the button rather than calling NoClick also tests the binding by method name made
    // when the scene was built.
    exit.NoBtn->GetComponent<Button>()->Click();
    EXPECT_FALSE(exit.DialogOpen());
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(rt().quitRequested);
    Back();
    exit.YesBtn->GetComponent<Button>()->Click();
    EXPECT_TRUE(rt().quitRequested);
}

TEST_F(PagesTest, ThePluginsReportsReachTheBridgeUnderItsReceiverName) {
    // Copied from the current settings so that the document host and app identifier set up for the
    // test are kept. It is made current before StartGame, so the bridge is built with the new name
    // in place.
    Settings settings = Settings::Current();
    settings.Set("webview.receiver", "Bridge");
    Settings::SetCurrent(settings);
    StartGame();
    WebViewController& web = *WebViewController::instance;
    EXPECT_TRUE(PluginOperations::Call("Bridge", "OpenLink", "com.other.game"));
    EXPECT_TRUE(Logged("---------- OpenLink=com.other.game"));
    EXPECT_EQ(device.opened, (std::vector<std::string>{"market://details?id=com.other.game"}));
    // Both flags are set by hand with no page open, so one report can be seen to clear the two
    // together.
    web.showWebView = web.showExitView = true;
    EXPECT_TRUE(PluginOperations::Call("Bridge", "enginehideWebView", ""));
    EXPECT_TRUE(Logged("----------enginehidewebview---"));
    EXPECT_FALSE(web.showWebView || web.showExitView);
    EXPECT_FALSE(PluginOperations::Call("WebViewController", "ExitApp", ""));  // not its name here
    EXPECT_FALSE(PluginOperations::Call("Bridge", "BackPressedAction", ""));   // not offered to plug-ins
    // Neither refused call may have had an effect. This has to be checked before the accepted
    // ExitApp below, which sets the same flag.
    EXPECT_FALSE(rt().quitRequested);
    EXPECT_TRUE(PluginOperations::Call("Bridge", "ExitApp", ""));
    EXPECT_TRUE(Logged("----------ExitApp---"));
    EXPECT_TRUE(rt().quitRequested);
}

TEST_F(PagesTest, APluginThatRefusesItsCallsShowsNoPageAndTheFlagsSaySo) {
    StartGame();
    am().ExitLink = "https://exit.test/";
    webView.SetFailing(true);
    am().ShowMoreGames();
    // The flag follows the outcome of the call and not the attempt. If it were set regardless, the
    // next Back would try to hide a page that never came up.
    EXPECT_FALSE(WebViewController::instance->showWebView);
    Back();
    EXPECT_FALSE(WebViewController::instance->showExitView);
    EXPECT_TRUE(ErrorContaining("showExitView failed: java.lang.ClassNotFoundException"));
}

TEST_F(PagesTest, TheAdManagersToastGoesThroughThePlugin) {
    StartGame();
    am().ShowToast("250 Coins added successfully");
    EXPECT_TRUE(Logged("----------- callToShowToastMsg"));
    // The toast is checked at both ends: the call the plug-in recorded, and the text it passed on
    // to the device it was built with.
    EXPECT_EQ(webView.calls().back().method, "ShowToastMessage");
    EXPECT_EQ(device.toasts, (std::vector<std::string>{"250 Coins added successfully"}));
}

}  // namespace
}  // namespace dh
