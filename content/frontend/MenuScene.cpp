// Main menu. Every button calls MenuPageHandler.OnButtonClicked with its own name; the handler
// acts on play, the page switches and sound. The framework's buttons (more games, gifts, the general
// share) call MenuLinks too; the rate, achievements, leaderboard, share-link and sign-out buttons carry
// handlers of their own. Beside the page sits the social follow panel, one service at a time.
#include "content/frontend/MenuScene.h"

#include "ads/MenuLinks.h"
#include "ads/OneButtonHandlers.h"
#include "ads/RateBtnHandler.h"
#include "ads/SocialBtnsController.h"
#include "content/framework/FirstScene.h"
#include "content/frontend/FrontWidgets.h"
#include "content/ui/UiKit.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/PingPongEffect.h"
#include "frontend/subscribeButton.h"
#include "platform/runtime/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/PageStack.h"
#include "remoteconfig/MenuAdPage.h"
#include "services/SignOutHandler.h"
#include "state/GameEnums.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {

constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1};
const char* const kClick = "OnButtonClicked";

void BuildMenuPage(GameObject* canvas, MenuPageHandler& menu) {
    GameObject* page = Node("MenuPage", canvas, {{0, 0}, kCanvasSize});
    GameObject* band = Panel("TitleBand", page, {{0, 250}, {1920, 240}}, {0.16f, 0.30f, 0.18f, 0.9f});
    front::FadeIn(band, 0.6f, 0, 0.9f);
    Label("Title", band, {{0, 10}, {1400, 180}}, "DinoHaul", 150, pal::kGold);

    menu.TotalCoinsText = &front::CoinBox(page, {{-230, -70}, {380, 100}, kTopRight}, "TotalCoinsText");
    front::PressButton("SettingBtn", page, {{150, -70}, {260, 100}, kTopLeft}, menu, kClick, "Settings",
                       pal::kButtonAlt);

    // The way into the game: big, round and pulsing.
    Button& play =
        front::RoundButton("PlayBtn", page, {{0, -20}, {320, 320}}, menu, kClick, "PLAY", pal::kGood);
    play.gameObject().AddComponent<PingPongEffect>();

    // The framework's buttons along the bottom.
    GameObject* row = Node("BottomRow", page, {{0, 110}, {1800, 130}, {0.5f, 0}});
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"MoreGameBtn", "More games"}, {"GiftCoinsBtn", "Free coins"},
                   {"AchievementBtn", "Awards"},  {"LeaderboardBtn", "Leaders"},
                   {"RateUsBtn", "Rate us"},      {"FShareBtn", "Share"}};
    for (int i = 0; i < 6; ++i)
        front::PressButton(buttons[i].name, row, {{-750.0f + i * 300.0f, 0}, {270, 110}}, menu, kClick,
                           buttons[i].caption, pal::kButtonAlt);
}

void BuildSettingsPage(GameObject* canvas, MenuPageHandler& menu) {
    GameObject* page = Page("SettingsPage", canvas, {1100, 760});
    GameObject* panel = page->FindChild("Panel");
    front::SlideIn(panel, eMOVE_MODE::Up);
    Label("Title", panel, {{0, 300}, {1000, 90}}, "Settings", 72, pal::kGold);

    Label("SoundLabel", panel, {{-220, 170}, {360, 80}}, "Sound", 50);
    GameObject* soundOn =
        &front::PressButton("SoundOnBtn", panel, {{180, 170}, {300, 110}}, menu, kClick, "On", pal::kGood)
             .gameObject();
    GameObject* soundOff =
        &front::PressButton("SoundOFFBtn", panel, {{180, 170}, {300, 110}}, menu, kClick, "Off", pal::kDanger)
             .gameObject();
    // The page opens showing the button of the saved setting; from then on the buttons swap.
    const bool muted = Prefs::GetInt(GameEnums::Sound) == 1;
    soundOn->SetActive(!muted);
    soundOff->SetActive(muted);
    menu.SoundONBtn = soundOn;
    menu.SoundOFFBtn = soundOff;

    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"MoreGamesBtn", "More games"},
                   {"FreeGiftBtn", "Free gift"},
                   {"GShareBtn", "Share"},
                   {"Settings_ShareBtn", "Tell friends"},
                   {"GsignOutBtn", "Sign out"}};
    for (int i = 0; i < 5; ++i) {
        const float x = (i % 3 - 1) * 330.0f;
        const float y = i < 3 ? 20.0f : -120.0f;
        front::PressButton(buttons[i].name, panel, {{x, y}, {300, 110}}, menu, kClick, buttons[i].caption,
                           pal::kButtonAlt);
    }
    auto& subscribe = panel->AddComponent<subscribeButton>();
    front::ArgButton("SubscribeBtn", panel, {{330, -120}, {300, 110}}, subscribe, "SubscribeClick", "",
                     "Subscribe", pal::kButtonAlt);
    front::PressButton("HomeBtn", panel, {{0, -290}, {360, 110}}, menu, kClick, "Back");
    page->SetActive(false);
    menu.SettingsPage = page;
}

// The menu advertisement: the picture fills most of the screen and is the button; it fades in, and
// its close button grows in later.
void BuildMenuAd(GameObject* canvas) {
    GameObject* page = Panel("MenuAdPage", canvas, {{0, 0}, kCanvasSize}, {0, 0, 0, 0.7f});
    page->AddComponent<PageLayer>();  // a full-screen advertisement: nothing behind it can be pressed
    auto& ad = page->AddComponent<MenuAdPage>();
    Button& picture = ActionButton("MenuAdImg", page, {{0, -20}, {1600, 900}}, ad, "MenuAdClick", "", {1, 1, 1, 0});
    ad.MenuAdImg = picture.gameObject().GetComponent<Image>();
    Button& close = ActionButton("CloseBtn", page, {{780, 450}, {110, 110}}, ad, "Close", "X", pal::kDanger);
    ad.CloseBtn = &close.gameObject();
}

// The follow panel at the right of the menu page: a title and one service button at a time, each with
// the coins a visit pays. A sibling of the page, not a child: the page's own showing must not open it
// a second time.
void BuildSocialPanel(GameObject* canvas) {
    GameObject* panel = Panel("SocialBtnsController", canvas, {{660, -120}, {440, 330}}, pal::kPanel);
    auto& social = panel->AddComponent<SocialBtnsController>();
    Label("Title", panel, {{0, 115}, {400, 70}}, "Follow us", 46, pal::kGold);
    Label("Hint", panel, {{0, 65}, {400, 40}}, "and get free coins", 30);
    const struct {
        const char* name;
        const char* caption;
        const char* coinsText;
        const char* click;
        Color color;
    } services[] = {
        {"FacebookBtn", "Facebook", "FBCoinsTxt", "FacebookBtnClick", {0.23f, 0.35f, 0.60f, 1}},
        {"YoutubeBtn", "YouTube", "YoutubeCoinsTxt", "YoutubeBtnClick", {0.80f, 0.13f, 0.13f, 1}},
        {"TwitterBtn", "Twitter", "TwitterCoinsTxt", "TwitterBtnClick", {0.11f, 0.63f, 0.95f, 1}},
        {"InstagramBtn", "Instagram", "InstagramCoinsTxt", "InstagramBtnClick", {0.76f, 0.21f, 0.52f, 1}},
    };
    Ref<GameObject>* buttons[] = {&social.FacebookBtn, &social.YoutubeBtn, &social.TwitterBtn, &social.InstagramBtn};
    Ref<Text>* coins[] = {&social.FBCoinsTxt, &social.YoutubeCoinsTxt, &social.TwitterCoinsTxt,
                          &social.InstagramCoinsTxt};
    for (int i = 0; i < 4; ++i) {
        const auto& s = services[i];
        Button& b = front::ArgButton(s.name, panel, {{0, -25}, {360, 110}}, social, s.click, "", s.caption, s.color);
        if (GameObject* caption = b.gameObject().FindChild("Caption"))
            if (Text* t = caption->GetComponent<Text>()) t->color = pal::kText;
        *buttons[i] = &b.gameObject();
        *coins[i] = &front::CoinBox(&b.gameObject(), {{0, -100}, {220, 64}}, s.coinsText);
    }
    social.FBRewardCoins = social.YoutubeRewardCoins = social.TwitterRewardCoins = social.InstagramRewardCoins =
        kSocialVisitCoins;
}

}  // namespace

void BuildMenuScene() {
    GameObject* controller = GameObject::Create("MenuPageHandler");
    auto& menu = controller->AddComponent<MenuPageHandler>();
    GameObject* canvas = Node("Canvas", nullptr, {{0, 0}, kCanvasSize});
    Panel("Background", canvas, {{0, 0}, kCanvasSize}, {0.30f, 0.52f, 0.68f, 1});
    BuildMenuPage(canvas, menu);
    menu.MenuPage = canvas->FindChild("MenuPage");
    BuildSocialPanel(canvas);
    BuildSettingsPage(canvas, menu);

    auto& links = controller->AddComponent<MenuLinks>();
    for (const char* path : {"MenuPage/BottomRow/MoreGameBtn", "MenuPage/BottomRow/GiftCoinsBtn",
                             "SettingsPage/Panel/MoreGamesBtn", "SettingsPage/Panel/FreeGiftBtn",
                             "SettingsPage/Panel/GShareBtn", "SettingsPage/Panel/Settings_ShareBtn"}) {
        GameObject* button = canvas->FindChild(path);
        Button* b = button ? button->GetComponent<Button>() : nullptr;
        if (!b) {
            LogError("MenuScene: no button at ", path);
            continue;
        }
        b->Bind(links, kClick, button->name);
    }
    if (GameObject* rate = canvas->FindChild("MenuPage/BottomRow/RateUsBtn")) rate->AddComponent<RateBtnHandler>();
    if (GameObject* o = canvas->FindChild("MenuPage/BottomRow/LeaderboardBtn")) o->AddComponent<ShowLBHandler>();
    if (GameObject* o = canvas->FindChild("MenuPage/BottomRow/AchievementBtn")) o->AddComponent<ShowAchHandler>();
    if (GameObject* o = canvas->FindChild("MenuPage/BottomRow/FShareBtn")) o->AddComponent<FBShareHandler>().RewardCoins = 0;
    if (GameObject* o = canvas->FindChild("SettingsPage/Panel/GsignOutBtn")) o->AddComponent<SignOutHandler>();
    BuildMenuAd(canvas);  // last: over the menu's pages
}

}  // namespace dh::content
