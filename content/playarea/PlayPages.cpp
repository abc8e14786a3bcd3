// Play-scene pages. Every button of the level's pages calls GameManager.ButtonClickEvents with its
// own name; the video, double-coins, camera and tutorial buttons have their own operations.
#include "content/playarea/PlayPages.h"

#include "ads/PreLFPage.h"
#include "content/frontend/FrontWidgets.h"
#include "content/playarea/TutorialArrows.h"
#include "content/ui/UiKit.h"
#include "game/GameManager.h"
#include "game/OneUseButton.h"
#include "game/TutorialScript.h"
#include "remoteconfig/MoreGamesWithPage.h"
#include "platform/ui/HideUnderPages.h"
#include "platform/ui/PageStack.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {


// A result or offer page: the scrim, the panel, and its title at the top, with an icon in a badge
// over the panel's top edge.
GameObject* TitledPage(const std::string& name, GameObject* canvas, Vec2 size, const std::string& title,
                       Color titleColor, Icon icon, Color badge) {
    GameObject* page = Page(name, canvas, size);
    GameObject* panel = page->FindChild("Panel");
    GameObject* disc = Card("Badge", panel, {{0, size.y / 2}, {150, 150}}, badge, 75);
    IconPicture("Icon", disc, {{0, 0}, {84, 84}}, icon, pal::kDarkText);
    Label("Title", panel, {{0, size.y / 2 - 140}, {size.x - 2 * space::kL, 90}}, title, type::kTitle, titleColor);
    return page;
}

// A line of a result page: what it is on the left, its figure (the text named `textName`) on the right.
Text& StatRow(GameObject* panel, float y, float width, const std::string& label, const std::string& textName,
              Icon icon = Icon::Star, bool coin = false) {
    GameObject* row = Card(label + "Row", panel, {{0, y}, {width, 76}}, pal::kPanelRaised, radius::kChip);
    row->Required<Image>().outlineWidth = 0;
    Label(label + "Label", row, {{-width / 4 + space::kS, 0}, {width / 2, 60}}, label, type::kBody, pal::kTextMuted)
        .alignment = TextAlign::Left;
    if (coin) IconPicture("Coin", row, {{width / 2 - 48, 0}, {50, 50}}, Icon::Coin);
    (void)icon;
    Text& value = Label(textName, row, {{width / 4 - (coin ? 60 : space::kM), 0}, {width / 2 - 40, 60}}, "0",
                        type::kHeading * 0.85f, pal::kGold);
    value.alignment = TextAlign::Right;
    return value;
}

Button& PageButton(const std::string& name, GameObject* panel, const Place& place, GameManager& gm,
                   const std::string& caption, Color color, Icon icon) {
    Button& b = NamedButton(name, panel, place, gm, "ButtonClickEvents", caption, color);
    AddIcon(b, icon);
    return b;
}

void BuildResumeOffer(GameObject* canvas, GameManager& gm) {
    const Vec2 size{980, 720};
    GameObject* page = Page("WatchVideoPopup", canvas, size);
    GameObject* panel = page->FindChild("Panel");
    // Why the level was lost, and what a video does about it; the controller shows one of the two.
    GameObject* goodsLost = Node("GoodsLostReason", panel, {{0, 240}, {900, 170}});
    Label("Title", goodsLost, {{0, 40}, {900, 90}}, "Goods lost!", type::kTitle, pal::kGold);
    Label("Desc", goodsLost, {{0, -40}, {900, 60}}, "Watch a video to continue from your last checkpoint",
          type::kCaption, pal::kTextMuted);
    GameObject* timeUp = Node("TimeUpReason", panel, {{0, 240}, {900, 170}});
    Label("Title", timeUp, {{0, 40}, {900, 90}}, "Time's up!", type::kTitle, pal::kGold);
    Label("Desc", timeUp, {{0, -40}, {900, 60}}, "Watch a video to get 30 more seconds", type::kCaption,
          pal::kTextMuted);
    timeUp->SetActive(false);
    gm.GoodsLostReason = goodsLost;
    gm.TimeUpReason = timeUp;
    // The countdown: a ring that runs down with the offer, the seconds left in its middle.
    const Place ring{{0, 10}, {250, 250}};
    IconPicture("RingBack", panel, ring, Icon::Ring, pal::kPanelRaised);
    Image& fill = IconPicture("Resumefillimg", panel, ring, Icon::Ring, pal::kGood);
    fill.fillMethod = FillMethod::Radial360;
    gm.Resumefillimg = &fill;
    gm.ResumeSecondsText = &Label("ResumeSecondsText", panel, {{0, 28}, {160, 110}}, "5", 110, pal::kText);
    Label("SecondsLabel", panel, {{0, -42}, {180, 40}}, "seconds", type::kCaption * 0.8f, pal::kTextMuted);
    Button& watch = PageButton("WatchVideoBtn", panel, {{-210, -230}, {420, 120}}, gm, "Watch video", pal::kGood,
                               Icon::Video);
    watch.Bind(gm, "Watchvideobuttonclicked");
    PageButton("CloseBtn", panel, {{235, -230}, {360, 120}}, gm, "No thanks", pal::kDanger, Icon::Close);
    page->SetActive(false);
    gm.WatchVideoPopup = page;
}

void BuildPause(GameObject* canvas, GameManager& gm) {
    const Vec2 size{900, 760};
    GameObject* page = TitledPage("PausePopup", canvas, size, "Paused", pal::kGold, Icon::Pause, pal::kButtonAlt);
    GameObject* panel = page->FindChild("Panel");
    gm.Pause_TotalScoreText = &StatRow(panel, 130, 640, "Coins", "Pause_TotalScoreText", Icon::Coin, true);
    PageButton("ResumeBtn", panel, {{0, 0}, {560, 120}}, gm, "Resume", pal::kGood, Icon::Play);
    PageButton("Pause_RetryBtn", panel, {{0, -150}, {560, 120}}, gm, "Give up", pal::kDanger, Icon::Close);
    PageButton("HomeBtn", panel, {{-145, -295}, {270, 110}}, gm, "Home", pal::kButton, Icon::Home);
    PageButton("MoreGamesBtn", panel, {{145, -295}, {270, 110}}, gm, "More", pal::kButtonAlt, Icon::MoreGames);
    page->SetActive(false);
    gm.PausePopup = page;
}

void BuildLevelFail(GameObject* canvas, GameManager& gm) {
    const Vec2 size{1000, 660};
    GameObject* page = TitledPage("LevelFailPopup", canvas, size, "Level failed", pal::kDanger, Icon::Close,
                                  pal::kDanger);
    GameObject* panel = page->FindChild("Panel");
    gm.LF_TotalScoreText = &StatRow(panel, 80, 700, "Coins", "LF_TotalScoreText", Icon::Coin, true);
    PageButton("RetryBtn", panel, {{-180, -55}, {330, 120}}, gm, "Retry", pal::kGood, Icon::Retry);
    PageButton("HomeBtn", panel, {{180, -55}, {330, 120}}, gm, "Home", pal::kButton, Icon::Home);
    PageButton("ShareBtn", panel, {{-180, -205}, {330, 110}}, gm, "Share", pal::kButtonAlt, Icon::Share);
    PageButton("MoreGamesBtn", panel, {{180, -205}, {330, 110}}, gm, "More games", pal::kButtonAlt,
               Icon::MoreGames);
    page->SetActive(false);
    gm.LevelFailPopup = page;
}

void BuildLevelComplete(GameObject* canvas, GameManager& gm) {
    const Vec2 size{1080, 900};
    GameObject* page = TitledPage("LevelCompletePopup", canvas, size, "Delivered!", pal::kGood, Icon::Check, pal::kGood);
    GameObject* panel = page->FindChild("Panel");
    const float w = 760;
    gm.LevelsScoreText = &StatRow(panel, 200, w, "Score", "LevelsScoreText");
    gm.LC_LevelRewardsText = &StatRow(panel, 112, w, "Time bonus", "LC_LevelRewardsText");
    gm.LC_CoinsText = &StatRow(panel, 24, w, "Coins earned", "LC_CoinsText", Icon::Coin, true);
    gm.LC_TotalScoreText = &StatRow(panel, -64, w, "Balance", "LC_TotalScoreText", Icon::Coin, true);
    // Double coins: one use per level, so a run cannot be cashed in again and again; the control
    // goes once used, and a line in its place says that the coins were doubled.
    Button& twice = NamedButton("GetDoubleCoinsBtn", panel, {{-190, -190}, {360, 110}}, gm, "ButtonClickEvents",
                                "Double coins", pal::kButton);
    AddIcon(twice, Icon::Coin);
    twice.Bind(gm, "GetDoubleCoins");
    auto& once = twice.gameObject().AddComponent<OneUseButton>();
    twice.Bind(once, "Spend");
    Text& doubled = Label("CoinsDoubledText", panel, {{-190, -190}, {360, 110}}, "Coins doubled!", type::kHeading * 0.8f,
                          pal::kGold);
    doubled.gameObject().SetActive(false);
    once.Instead = &doubled.gameObject();
    PageButton("HomeBtn", panel, {{-190, -330}, {360, 110}}, gm, "Home", pal::kButtonAlt, Icon::Home);
    PageButton("NextBtn", panel, {{190, -330}, {360, 110}}, gm, "Next", pal::kGood, Icon::Next);
    PageButton("MoreGamesBtn", panel, {{190, -190}, {360, 110}}, gm, "More games", pal::kButtonAlt, Icon::MoreGames);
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
    pre.Desc = &Label("Desc", panel, {{0, 190}, {820, 90}}, "", type::kTitle * 0.9f, pal::kDanger);
    Label("Hint", panel, {{0, 90}, {820, 70}}, "Watch a video to continue", type::kBody, pal::kTextMuted);
    Button& watch = ActionButton("WatchToContinueBtn", panel, {{0, -60}, {560, 120}}, pre, "WatchVideoBtnClick",
                                 "Watch to continue", pal::kGood);
    AddIcon(watch, Icon::Video);
    watch.Bind(gm, "Watchvideobuttonclicked");
    pre.WatchToContinueBtn = &watch.gameObject();
    Button& close = ActionButton("CloseBtn", panel, {{390, 240}, {100, 100}}, pre, "Close", "", pal::kDanger);
    AddIcon(close, Icon::Close);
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
    page->Required<Image>().raycastTarget = false;
    auto& tutorial = page->AddComponent<TutorialScript>();
    BuildTutorialArrows(page, tutorial);
    GameObject* box = Card("HintBox", page, {{0, 60}, {900, 240}});
    tutorial._Tutorialtext = &Label("_Tutorialtext", box, {{0, 45}, {860, 80}}, "", type::kHeading);
    NamedButton("OK", box, {{0, -60}, {240, 100}}, tutorial, "Onbuttonclick", "OK", pal::kGood);
    page->SetActive(false);
    gm.TutorialObj = page;
}

void BuildHud(GameObject* canvas, GameManager& gm) {
    GameObject* hud = Node("HUD", canvas, {{0, 0}, kCanvasSize});
    GameObject* clock = Card("ClockBox", hud, {{0, -80}, {300, 110}, kTop}, pal::kPlate, 55);
    clock->Required<Image>().outlineColor = {1, 1, 1, 0.85f};
    gm.TimerText = &Label("TimerText", clock, {{0, 2}, {280, 90}}, "00:00", 68, pal::kText);
    // Under a page the clock's plate would poke out beside the page's badge; the page says what matters.
    hud->AddComponent<HideUnderPages>().targets.push_back(clock);
    // Dark plates with light icons and a light rim: they read over the sky, the road and a gantry alike.
    front::IconButton("PauseBtn", hud, {{-120, -90}, {130, 130}, kTopRight}, gm, "ButtonClickEvents", "PauseBtn",
                      Icon::Pause);
    front::IconButton("CameraBtn", hud, {{-330, -90}, {130, 130}, kTopRight}, gm, "CameraButtonClicked", "",
                      Icon::Camera);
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
