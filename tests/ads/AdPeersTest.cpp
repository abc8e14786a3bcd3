// The ad manager and the peers above its layer: each is reached through its seat in AdPeers while it
// lives (the menu advertisement once per run, on the first arrival in the menu), and nothing is asked
// of a seat that is empty (the toast then goes to the system's own).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdPeers.h"
#include "platform/runtime/Singleton.h"
#include "tests/ads/AdManagerFixture.h"

namespace dh {
namespace {

using test::AdManagerTest;
using test::Calls;
using Page = AdManager::PageType;

Calls* g_peerCalls = nullptr;  // where the stand-ins below note what they are asked

// Stands in for the game services and the web-view bridge.
class FakeServices : public Behaviour<FakeServices>, public AdPeers::GameServices, public AdPeers::WebView {
  public:
    void Awake() override {
        ClaimSingleton(AdPeers::gameServices, *this);
        ClaimSingleton(AdPeers::webView, *this);
    }
    void CheckAutoSignIn() override { Note("CheckAutoSignIn"); }
    void Check_UnlockAchievement(int LvlNo) override { Note("Check_UnlockAchievement " + std::to_string(LvlNo)); }
    void SubmitScoreToLB(int score) override { Note("SubmitScoreToLB " + std::to_string(score)); }
    void ShowLeaderBoards() override { Note("ShowLeaderBoards"); }
    void ShowAchievements() override { Note("ShowAchievements"); }
    void ShowToastMsg(const std::string& msg) override { Note("ShowToastMsg " + msg); }
    void ShowMoreGames() override { Note("ShowMoreGames"); }

  private:
    static void Note(std::string call) { g_peerCalls->push_back(std::move(call)); }
};

// Stands in for one of the panels, in the seat it is given.
class FakePanel : public Behaviour<FakePanel>, public AdPeers::Panel {
  public:
    AdPeers::Panel** seat = nullptr;
    std::string label;
    void Awake() override { ClaimSingleton(*seat, *this); }
    void Open() override { g_peerCalls->push_back(label + ".Open"); }
    void Close() override { g_peerCalls->push_back(label + ".Close"); }
};

FakePanel& PanelIn(GameObject* object, AdPeers::Panel*& seat, std::string label) {
    auto& panel = object->AddComponent<FakePanel>();
    panel.seat = &seat;
    panel.label = std::move(label);
    return panel;
}

TEST_F(AdManagerTest, ThePeersAboveTheLayerAreReachedThroughTheirSeatsWhileTheyLive) {
    Calls heard;
    g_peerCalls = &heard;
    Prefs::SetString("IsGotWelcomeGift", "true");
    Start({{"FirstScene",
            [] {
                GameObject* root = GameObject::Create("Framework");
                root->AddComponent<KeepAlive>();
                root->AddComponent<AdManager>().menuAdImg = std::make_shared<Texture>();
                root->AddComponent<FakeServices>();
                PanelIn(root, AdPeers::moreGames, "LCMoreGames");
                PanelIn(root, AdPeers::socialButtons, "SocialBtns");
            }},
           {"MenuScene", [] { PanelIn(GameObject::Create("MenuAdPage"), AdPeers::menuAdPage, "MenuAdPage"); }}});
    Frames(2);  // the image is there: the menu opens at once, and with it the menu advertisement
    ASSERT_EQ(Scenes::ActiveName(), "MenuScene");
    EXPECT_EQ(heard, Calls{"MenuAdPage.Open"});
    EXPECT_TRUE(am().IsMenuAdOpened);
    Scenes::Load("MenuScene");
    Frames(1);
    EXPECT_EQ(heard, Calls{"MenuAdPage.Open"});  // once per run

    struct Case {
        std::function<void(AdManager&)> ask;
        Calls heard;
    };
    const std::vector<Case> cases = {
        {[](AdManager& m) { m.RunActions(Page::Menu, 1, 0); }, {"CheckAutoSignIn"}},
        {[](AdManager& m) { m.RunActions(Page::LC, 2, 300); }, {"Check_UnlockAchievement 2", "SubmitScoreToLB 300"}},
        {[](AdManager& m) { m.RunActions(Page::LC, 3, 0); }, {"Check_UnlockAchievement 3"}},
        {[](AdManager& m) { m.ShowLeaderBoards(); }, {"ShowLeaderBoards"}},
        {[](AdManager& m) { m.ShowAchievements(); }, {"ShowAchievements"}},
        {[](AdManager& m) { m.ShowMoreGames(); }, {"ShowMoreGames"}},
        {[](AdManager& m) { m.ShowToast("5 coins added"); }, {"ShowToastMsg 5 coins added"}},
        {[](AdManager& m) { m.ShowLCMoreGames(); }, {"LCMoreGames.Open"}},
        {[](AdManager& m) { m.HideLCMoreGames(); }, {"LCMoreGames.Close"}},
        {[](AdManager& m) { m.ShowSocialBtns(); }, {"SocialBtns.Open"}},
        {[](AdManager& m) { m.HideSocialBtns(); }, {"SocialBtns.Close"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        heard.clear();
        cases[i].ask(am());
        EXPECT_EQ(heard, cases[i].heard) << "case " << i;
    }
    EXPECT_TRUE(device.toasts.empty());

    // The peers go: their seats are empty, the manager asks nobody, and its toast is the system's.
    GameObject* framework = &am().gameObject();
    Destroy(framework->GetComponent<FakeServices>());
    for (Component* c : framework->GetComponents<FakePanel>()) Destroy(c);
    Frames(1);
    EXPECT_EQ(AdPeers::gameServices, nullptr);
    EXPECT_EQ(AdPeers::webView, nullptr);
    EXPECT_EQ(AdPeers::moreGames, nullptr);
    heard.clear();
    for (const Case& c : cases) c.ask(am());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(device.toasts, std::vector<std::string>{"5 coins added"});
    g_peerCalls = nullptr;
}

}  // namespace
}  // namespace dh
