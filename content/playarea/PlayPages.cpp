// Play-scene pages. Every button of the level's pages calls GameManager.ButtonClickEvents with its
// own name; the video, double-coins, camera and tutorial buttons have their own operations.
#include "content/playarea/PlayPages.h"

#include "ads/PreLFPage.h"
#include "content/playarea/TutorialArrows.h"
#include "content/ui/UiKit.h"
#include "game/GameManager.h"
#include "game/OneUseButton.h"
#include "game/TutorialScript.h"
#include "remoteconfig/MoreGamesWithPage.h"
#include "platform/ui/PageStack.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {

constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

GameObject* PageButtons(GameObject* panel) { return Node("Buttons", panel, {{0, -170}, {900, 120}}); }

void BuildResumeOffer(GameObject* canvas, GameManager& gm) {
    GameObject* page = Page("WatchVideoPopup", canvas, {900, 620});
    GameObject* panel = page->FindChild("Panel");
    // Why the level was lost, and what a video does about it; the controller shows one of the two.
    GameObject* goodsLost = Node("GoodsLostReason", panel, {{0, 195}, {820, 170}});
    Label("Title", goodsLost, {{0, 45}, {820, 80}}, "Goods lost!", 64, pal::kGold);
    Label("Desc", goodsLost, {{0, -45}, {820, 70}}, "Watch a video to continue from your last checkpoint", 34);
    GameObject* timeUp = Node("TimeUpReason", panel, {{0, 195}, {820, 170}});
    Label("Title", timeUp, {{0, 45}, {820, 80}}, "Time's up!", 64, pal::kGold);
    Label("Desc", timeUp, {{0, -45}, {820, 70}}, "Watch a video to get 30 more seconds", 34);
    timeUp->SetActive(false);
    gm.GoodsLostReason = goodsLost;
    gm.TimeUpReason = timeUp;
    // The countdown ring: its fill follows the seconds left of the offer.
    Panel("RingBack", panel, {{0, 10}, {190, 190}}, {1, 1, 1, 0.15f});
    Image& ring = Picture("Resumefillimg", panel, {{0, 10}, {190, 190}}, nullptr, pal::kGood);
    ring.fillMethod = FillMethod::Radial360;
    gm.Resumefillimg = &ring;
    GameObject* buttons = PageButtons(panel);
    Button& watch = NamedButton("WatchVideoBtn", buttons, {{-200, 0}, {360, 110}}, gm, "ButtonClickEvents",
                                "Watch video", pal::kGood);
    watch.Bind(gm, "Watchvideobuttonclicked");
    NamedButton("CloseBtn", buttons, {{230, 0}, {300, 110}}, gm, "ButtonClickEvents", "No thanks", pal::kDanger);
    page->SetActive(false);
    gm.WatchVideoPopup = page;
}

void BuildPause(GameObject* canvas, GameManager& gm) {
    GameObject* page = Page("PausePopup", canvas, {900, 700});
    GameObject* panel = page->FindChild("Panel");
    Label("Title", panel, {{0, 270}, {820, 90}}, "Paused", 72, pal::kGold);
    Label("CoinsLabel", panel, {{-90, 170}, {260, 60}}, "Coins", 40);
    gm.Pause_TotalScoreText = &Label("Pause_TotalScoreText", panel, {{110, 170}, {260, 60}}, "0", 44, pal::kGold);
    NamedButton("ResumeBtn", panel, {{0, 50}, {520, 110}}, gm, "ButtonClickEvents", "Resume", pal::kGood);
    NamedButton("Pause_RetryBtn", panel, {{0, -80}, {520, 110}}, gm, "ButtonClickEvents", "Give up", pal::kDanger);
    NamedButton("HomeBtn", panel, {{-140, -220}, {240, 100}}, gm, "ButtonClickEvents", "Home");
    NamedButton("MoreGamesBtn", panel, {{140, -220}, {240, 100}}, gm, "ButtonClickEvents", "More", pal::kButtonAlt);
    page->SetActive(false);
    gm.PausePopup = page;
}

void BuildLevelFail(GameObject* canvas, GameManager& gm) {
    GameObject* page = Page("LevelFailPopup", canvas, {1000, 700});
    GameObject* panel = page->FindChild("Panel");
    Label("Title", panel, {{0, 260}, {900, 90}}, "Level failed", 72, pal::kDanger);
    Label("CoinsLabel", panel, {{-90, 150}, {260, 60}}, "Coins", 40);
    gm.LF_TotalScoreText = &Label("LF_TotalScoreText", panel, {{110, 150}, {260, 60}}, "0", 44, pal::kGold);
    NamedButton("RetryBtn", panel, {{-230, -40}, {400, 120}}, gm, "ButtonClickEvents", "Retry", pal::kGood);
    NamedButton("HomeBtn", panel, {{230, -40}, {400, 120}}, gm, "ButtonClickEvents", "Home");
    NamedButton("ShareBtn", panel, {{-230, -210}, {400, 100}}, gm, "ButtonClickEvents", "Share", pal::kButtonAlt);
    NamedButton("MoreGamesBtn", panel, {{230, -210}, {400, 100}}, gm, "ButtonClickEvents", "More games",
                pal::kButtonAlt);
    page->SetActive(false);
    gm.LevelFailPopup = page;
}

void BuildLevelComplete(GameObject* canvas, GameManager& gm) {
    GameObject* page = Page("LevelCompletePopup", canvas, {1100, 820});
    GameObject* panel = page->FindChild("Panel");
    Label("Title", panel, {{0, 330}, {1000, 90}}, "Delivered!", 76, pal::kGood);
    const char* rows[] = {"Score", "Time bonus", "Coins earned", "Balance"};
    for (int i = 0; i < 4; ++i)
        Label(std::string(rows[i]) + "Label", panel, {{-180, 210.0f - i * 80.0f}, {380, 60}}, rows[i], 42);
    gm.LevelsScoreText = &Label("LevelsScoreText", panel, {{200, 210}, {300, 60}}, "0", 46, pal::kGold);
    gm.LC_LevelRewardsText = &Label("LC_LevelRewardsText", panel, {{200, 130}, {300, 60}}, "0", 46, pal::kGold);
    gm.LC_CoinsText = &Label("LC_CoinsText", panel, {{200, 50}, {300, 60}}, "0", 46, pal::kGold);
    gm.LC_TotalScoreText = &Label("LC_TotalScoreText", panel, {{200, -30}, {300, 60}}, "0", 46, pal::kGold);
    // Double coins: one use per level, so a run cannot be cashed in again and again.
    Button& twice = NamedButton("GetDoubleCoinsBtn", panel, {{-190, -140}, {480, 110}}, gm, "ButtonClickEvents",
                                "Double coins", pal::kGood);
    twice.Bind(gm, "GetDoubleCoins");
    auto& once = twice.gameObject().AddComponent<OneUseButton>();
    twice.Bind(once, "Spend");
    NamedButton("HomeBtn", panel, {{-230, -290}, {400, 110}}, gm, "ButtonClickEvents", "Home");
    NamedButton("NextBtn", panel, {{230, -290}, {400, 110}}, gm, "ButtonClickEvents", "Next", pal::kButtonAlt);
    NamedButton("MoreGamesBtn", panel, {{300, -140}, {360, 110}}, gm, "ButtonClickEvents", "More games",
                pal::kButtonAlt);
    // The more-games panel comes and goes with the page.
    page->AddComponent<MoreGamesWithPage>();
    page->SetActive(false);
    gm.LevelCompletePopup = page;
}

// The framework's "You Crashed" page, wired to the level as a screen that uses it would be: its watch
// button asks for the level's video to continue, and closing it fails the level. The level's own
// second chance is the resume offer above; nothing of the level opens this page.
void BuildPreFail(GameObject* canvas, GameManager& gm) {
    GameObject* page = Page("PreLFPage", canvas, {900, 600});
    auto& pre = page->AddComponent<PreLFPage>();
    GameObject* panel = page->FindChild("Panel");
    pre.PopUp = panel;
    pre.Desc = &Label("Desc", panel, {{0, 190}, {820, 90}}, "", 68, pal::kDanger);
    Label("Hint", panel, {{0, 90}, {820, 70}}, "Watch a video to continue", 38);
    Button& watch = ActionButton("WatchToContinueBtn", panel, {{0, -60}, {520, 120}}, pre, "WatchVideoBtnClick",
                                 "Watch to continue", pal::kGood);
    watch.Bind(gm, "Watchvideobuttonclicked");
    pre.WatchToContinueBtn = &watch.gameObject();
    Button& close = ActionButton("CloseBtn", panel, {{390, 240}, {100, 100}}, pre, "Close", "X", pal::kDanger);
    close.Bind(gm, "ButtonClickEvents", "CloseBtn");
    pre.CloseBtn = &close.gameObject();
    pre.LevelFailPage = gm.LevelFailPopup;
    // It hides itself when it wakes, and shows when opened.
}

void BuildTutorial(GameObject* canvas, GameManager& gm) {
    GameObject* page = Panel("TutorialObj", canvas, {{0, 0}, kCanvasSize}, {0, 0, 0, 0.35f});
    // The tutorial walks through the controls while the level runs: it sits in front, dims the
    // view a little and lets every press through to the controls its arrows point at.
    page->AddComponent<PageLayer>().modal = false;
    page->GetComponent<Image>()->raycastTarget = false;
    auto& tutorial = page->AddComponent<TutorialScript>();
    BuildTutorialArrows(page, tutorial);
    GameObject* box = Panel("HintBox", page, {{0, 60}, {900, 220}}, pal::kPanel);
    tutorial._Tutorialtext = &Label("_Tutorialtext", box, {{0, 40}, {860, 80}}, "", 52);
    NamedButton("OK", box, {{0, -60}, {240, 90}}, tutorial, "Onbuttonclick", "OK", pal::kGood);
    page->SetActive(false);
    gm.TutorialObj = page;
}

void BuildHud(GameObject* canvas, GameManager& gm) {
    GameObject* hud = Node("HUD", canvas, {{0, 0}, kCanvasSize});
    GameObject* clock = Panel("ClockBox", hud, {{0, -70}, {300, 100}, {0.5f, 1}}, pal::kPanel);
    gm.TimerText = &Label("TimerText", clock, {{0, 0}, {280, 90}}, "00:00", 64, pal::kText);
    NamedButton("PauseBtn", hud, {{-120, -90}, {140, 120}, kTopRight}, gm, "ButtonClickEvents", "II");
    ActionButton("CameraBtn", hud, {{-330, -90}, {180, 120}, kTopRight}, gm, "CameraButtonClicked", "Cam",
                 pal::kButtonAlt);
    // The driver view's overlay: the cab itself is drawn in 3D; the overlay holds the look-around's
    // swipe area (content/playarea/LevelCameras).
    GameObject* cockpit = Node("Cockpit", canvas, {{0, 0}, kCanvasSize});
    cockpit->SetActive(false);
    gm.Cockpit = cockpit;
}

}  // namespace

GameObject* BuildPlayPages(GameManager& gm) {
    GameObject* canvas = Node("Canvas", nullptr, {{0, 0}, kCanvasSize});
    BuildHud(canvas, gm);
    BuildTutorial(canvas, gm);
    BuildResumeOffer(canvas, gm);
    BuildPause(canvas, gm);
    BuildLevelFail(canvas, gm);
    BuildLevelComplete(canvas, gm);
    BuildPreFail(canvas, gm);
    return canvas;
}

}  // namespace dh::content
