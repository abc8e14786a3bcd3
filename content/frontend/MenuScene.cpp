// Main menu. Every button calls MenuPageHandler.OnButtonClicked with its own name; the handler
// acts on play, the page switches and sound. The framework's buttons (more games, gifts, the general
// share) call MenuLinks too; the rate, achievements, leaderboard, share-link and sign-out buttons carry
// handlers of their own. Beside the page sits the social follow panel, one service at a time.
//
// Behind the pages lies a live backdrop: the player's truck on its stand in the forest, a dinosaur
// wandering past, and the camera slowly circling them.
#include "content/frontend/MenuScene.h"

#include <random>
#include <vector>

#include "ads/MenuLinks.h"
#include "ads/OneButtonHandlers.h"
#include "ads/RateBtnHandler.h"
#include "ads/SocialBtnsController.h"
#include "content/framework/FirstScene.h"
#include "content/frontend/FrontWidgets.h"
#include "content/frontend/TruckStand.h"
#include "content/themes/ThemeBuilder.h"
#include "content/ui/UiKit.h"
#include "content/world/Dressings.h"
#include "frontend/CameraOrbit.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/PingPongEffect.h"
#include "frontend/ReportProblemButton.h"
#include "frontend/subscribeButton.h"
#include "game/Wander.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/SceneLighting.h"
#include "platform/runtime/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/PageStack.h"
#include "remoteconfig/MenuAdPage.h"
#include "services/SignOutHandler.h"
#include "state/GameEnums.h"
#include "state/Selection.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {

const char* const kClick = "OnButtonClicked";

// The forest round a clearing, the stand in its middle with the truck chosen last, a dinosaur
// wandering beyond it, and the orbiting camera. Kept light: a few merged meshes, no physics.
void BuildBackdrop() {
    auto& sky = SceneLighting::Edit();
    sky.skybox = ForestSky();
    sky.fog = true;
    sky.fogColor = {0.70f, 0.78f, 0.84f, 1};
    sky.fogStartDistance = 40;
    sky.fogEndDistance = 190;
    sky.ambientLight = {0.50f, 0.52f, 0.58f, 1};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().localRotation = Quat::Euler(46, -30, 0);
    sun->AddComponent<Light>().intensity = 1.05f;

    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Share(Primitives::Plane({420, 420}, 1, 1, {40, 40})), SummerDressing().ground);

    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> turn(0, 360), height(6, 11), radius(30, 95), jitter(-0.12f, 0.12f);
    std::vector<MeshPart> trees;
    for (int t = 0; t < 70; ++t) {
        const float a = static_cast<float>(t) / 70.0f * 6.2831853f + jitter(rng);
        const float r = radius(rng);
        MeshLibrary::TreeStyle style;
        style.height = height(rng);
        style.crownRadius = style.height * 0.3f;
        style.leaves = {0.92f, 0.95f, 0.92f, 1};
        style.trunk = {0.55f, 0.45f, 0.40f, 1};
        style.seed = static_cast<std::uint32_t>(t);
        trees.push_back(MeshPart(MeshLibrary::LowPolyTree(style)).At({r * std::sin(a), 0, r * std::cos(a)}).Turn({0, turn(rng), 0}));
    }
    GameObject* forest = GameObject::Create("Forest");
    forest->AddComponent<MeshRenderer>(Share(Merge(trees, "MenuForest")), SummerDressing().trees);
    for (int h = 0; h < 5; ++h) {
        MeshLibrary::RockStyle style;
        style.radius = 24 + 6.0f * static_cast<float>(h);
        style.squash = {1, 0.35f, 1.2f};
        style.seed = static_cast<std::uint32_t>(h + 3);
        GameObject* hill = GameObject::Create("Hill" + std::to_string(h + 1));
        const float a = 0.9f + 1.25f * static_cast<float>(h);
        hill->transform().localPosition = {140 * std::sin(a), 1, 140 * std::cos(a)};
        hill->AddComponent<MeshRenderer>(Share(MeshLibrary::Rock(style)), SummerDressing().cliff);
    }

    GameObject* stand = GameObject::Create("TruckStand");
    stand->transform().localPosition = {0, 0.3f, 0};  // the plinth's top, clear of the ground
    GameObject* plinth = GameObject::Create("Plinth", stand);
    plinth->transform().localPosition = {0, -0.15f, 0};
    plinth->AddComponent<MeshRenderer>(Share(Primitives::Cylinder(6.5f, 0.3f, 48)),
                                       Material::Make("Plinth", {0.25f, 0.27f, 0.31f, 1}));
    const int truck = Selection::carIndex;
    BuildDisplayTruck(truck, *Selection::TexIndexOf(truck), stand);

    GameObject* dino = GameObject::Create("Dino");
    dino->transform().localPosition = {-22, 0, 18};
    BuildDinosaur(*dino, 6, {0.35f, 0.52f, 0.25f, 1});
    auto& wander = dino->AddComponent<Wander>();
    // Its ground lies beside the stand, so it passes by the truck and never walks through it.
    wander.areaCentre = {-24, 0, 14};
    wander.areaSize = {26, 0, 44};
    wander.speed = 2.2f;

    GameObject* camera = GameObject::Create("MenuCamera");
    auto& view = camera->AddComponent<Camera>();
    view.clearFlags = CameraClear::Skybox;
    auto& orbit = camera->AddComponent<CameraOrbit>();
    // Looking at a point under the truck, so it stands above the PLAY button.
    orbit.centre = {0, -1.2f, 0};
    orbit.radius = 14;
    orbit.height = 5.4f;
    orbit.angle = 210;
}

void BuildMenuPage(GameObject* canvas, MenuPageHandler& menu) {
    GameObject* page = Node("MenuPage", canvas, {{0, 0}, kCanvasSize});
    // The name on a plate, so it reads over the sky and the trees alike.
    GameObject* plate = Card("TitlePlate", page, {{0, -190}, {860, 190}, kTop}, pal::kPanel, 60);
    Label("Title", plate, {{0, 8}, {820, 170}}, "DinoHaul", type::kDisplay, pal::kGold);

    menu.TotalCoinsText =
        &front::CoinBox(page, {{-space::kMargin - 190, -80}, {380, 100}, kTopRight}, "TotalCoinsText");
    front::IconButton("SettingBtn", page, {{space::kMargin + 60, -80}, {120, 120}, kTopLeft}, menu, kClick,
                      "SettingBtn", Icon::Settings);

    // The way into the game: big, round and pulsing.
    Button& play = front::RoundButton("PlayBtn", page, {{0, 350}, {280, 280}, kBottom}, menu, kClick, "PLAY", pal::kGood);
    if (GameObject* caption = play.gameObject().FindChild("Caption")) {
        caption->transform().localPosition.y = -66;
        caption->Required<Text>().fontSize = type::kHeading;
    }
    IconPicture("Icon", &play.gameObject(), {{10, 28}, {120, 120}}, Icon::Play, pal::kDarkText);
    play.gameObject().AddComponent<PingPongEffect>();

    // The framework's buttons along the bottom, on a bar of their own.
    GameObject* row = Card("BottomRow", page, {{0, 110}, {1840, 170}, kBottom}, pal::kPanel, 44);
    const struct {
        const char* name;
        const char* caption;
        Icon icon;
    } buttons[] = {{"MoreGameBtn", "More games", Icon::MoreGames}, {"GiftCoinsBtn", "Free coins", Icon::Gift},
                   {"AchievementBtn", "Awards", Icon::Awards},      {"LeaderboardBtn", "Leaders", Icon::Leaders},
                   {"RateUsBtn", "Rate us", Icon::Star},           {"FShareBtn", "Share", Icon::Share}};
    for (int i = 0; i < 6; ++i) {
        Button& b = front::PressButton(buttons[i].name, row, {{-750.0f + static_cast<float>(i) * 300.0f, 0}, {280, 116}},
                                       menu, kClick, buttons[i].caption, pal::kButtonAlt);
        AddIcon(b, buttons[i].icon);
    }
}

void BuildSettingsPage(GameObject* canvas, MenuPageHandler& menu) {
    GameObject* page = Page("SettingsPage", canvas, {1160, 820});
    GameObject* panel = page->FindChild("Panel");
    front::SlideIn(panel, eMOVE_MODE::Up);
    GameObject* badge = Card("Badge", panel, {{0, 410}, {150, 150}}, pal::kButtonAlt, 75);
    IconPicture("Icon", badge, {{0, 0}, {84, 84}}, Icon::Settings, pal::kDarkText);
    Label("Title", panel, {{0, 270}, {1000, 90}}, "Settings", type::kTitle, pal::kGold);

    GameObject* soundRow = Card("SoundRow", panel, {{0, 150}, {760, 130}}, pal::kPanelRaised, radius::kChip);
    soundRow->Required<Image>().outlineWidth = 0;
    Label("SoundLabel", soundRow, {{-180, 0}, {340, 80}}, "Sound", type::kHeading, pal::kText).alignment = TextAlign::Left;
    Button& on = front::PressButton("SoundOnBtn", soundRow, {{200, 0}, {300, 100}}, menu, kClick, "On", pal::kGood);
    AddIcon(on, Icon::SoundOn);
    Button& off = front::PressButton("SoundOFFBtn", soundRow, {{200, 0}, {300, 100}}, menu, kClick, "Off", pal::kDanger);
    AddIcon(off, Icon::SoundOff);
    GameObject* soundOn = &on.gameObject();
    GameObject* soundOff = &off.gameObject();
    // The page opens showing the button of the saved setting; from then on the buttons swap.
    const bool muted = Prefs::GetInt(GameEnums::Sound) == 1;
    soundOn->SetActive(!muted);
    soundOff->SetActive(muted);
    menu.SoundONBtn = soundOn;
    menu.SoundOFFBtn = soundOff;

    const struct {
        const char* name;
        const char* caption;
        Icon icon;
    } buttons[] = {{"MoreGamesBtn", "More games", Icon::MoreGames},
                   {"FreeGiftBtn", "Free gift", Icon::Gift},
                   {"GShareBtn", "Share", Icon::Share},
                   {"Settings_ShareBtn", "Tell friends", Icon::Share},
                   {"GsignOutBtn", "Sign out", Icon::Close}};
    for (int i = 0; i < 5; ++i) {
        const float x = static_cast<float>(i % 3 - 1) * 350.0f;
        const float y = i < 3 ? 0.0f : -140.0f;
        Button& b = front::PressButton(buttons[i].name, panel, {{x, y}, {330, 110}}, menu, kClick, buttons[i].caption,
                                       pal::kButtonAlt);
        AddIcon(b, buttons[i].icon);
    }
    auto& subscribe = panel->AddComponent<subscribeButton>();
    Button& sub = front::ArgButton("SubscribeBtn", panel, {{350, -140}, {330, 110}}, subscribe, "SubscribeClick", "",
                                   "Subscribe", pal::kButtonAlt);
    AddIcon(sub, Icon::Check);
    Button& home = front::PressButton("HomeBtn", panel, {{0, -310}, {360, 110}}, menu, kClick, "Back");
    AddIcon(home, Icon::Back);
    auto& report = panel->AddComponent<ReportProblemButton>();
    front::ArgButton("ReportProblemBtn", panel, {{400, -310}, {300, 90}}, report, "ReportProblemClick", "",
                     "Report a problem", pal::kButtonAlt);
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
    // The kit's round close button, inside the picture's top right corner (not over the coin counter).
    Button& close = ActionButton("CloseBtn", page, {{730, 360}, {96, 96}}, ad, "Close", "", pal::kDanger);
    if (Image* face = close.gameObject().GetComponent<Image>()) face->cornerRadius = 48;
    AddIcon(close, Icon::Close);
    ad.CloseBtn = &close.gameObject();
}

// The follow panel at the right of the menu page: a title and one service button at a time, each with
// the coins a visit pays. A sibling of the page, not a child: the page's own showing must not open it
// a second time.
void BuildSocialPanel(GameObject* canvas) {
    GameObject* panel = Card("SocialBtnsController", canvas, {{660, -120}, {440, 330}});
    auto& social = panel->AddComponent<SocialBtnsController>();
    Label("Title", panel, {{0, 115}, {400, 70}}, "Follow us", type::kHeading * 0.85f, pal::kGold);
    Label("Hint", panel, {{0, 65}, {400, 40}}, "and get free coins", type::kCaption * 0.9f, pal::kTextMuted);
    const struct {
        const char* name;
        const char* caption;
        const char* coinsText;
        const char* click;
        Color color;
    } services[] = {
        {"FacebookBtn", "Facebook", "FBCoinsTxt", "FacebookBtnClick", {0.23f, 0.35f, 0.60f, 1}},
        {"YoutubeBtn", "YouTube", "YoutubeCoinsTxt", "YoutubeBtnClick", {0.80f, 0.13f, 0.13f, 1}},
        {"TwitterBtn", "Twitter", "TwitterCoinsTxt", "TwitterBtnClick", {0.05f, 0.45f, 0.75f, 1}},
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
    BuildBackdrop();
    GameObject* controller = GameObject::Create("MenuPageHandler");
    auto& menu = controller->AddComponent<MenuPageHandler>();
    GameObject* canvas = Node("Canvas", nullptr, {{0, 0}, kCanvasSize});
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
