// The first scene's kept object and its pages.
#include "content/framework/FirstScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "ads/FullScreenController.h"
#include "ads/RatePage.h"
#include "ads/SharePage.h"
#include "ads/WelcomeGiftPage.h"
#include "content/ui/UiKit.h"
#include "frontend/PingPongEffect.h"
#include "platform/render/TextureGen.h"
#include "platform/runtime/KeepAlive.h"
#include "platform/ui/PageStack.h"
#include "remoteconfig/ExitPopUp.h"
#include "remoteconfig/LCMoreGames.h"
#include "remoteconfig/WebViewController.h"
#include "remoteconfig/XMLReader.h"
#include "services/NotificationController.h"
#include "services/PlayServicesController.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {

// A white five-pointed star with a soft edge on clear ground, tinted by its image's colour.
std::shared_ptr<const Texture> Star() {
    static const auto star = TextureGen::FromFunction(
        128, 128,
        [](float u, float v) {
            constexpr float kPi = 3.14159265f;
            constexpr float kOuter = 0.48f, kInner = kOuter * 0.382f;  // a regular star's proportions
            constexpr float kHalfArm = kPi / 5;
            const float x = u - 0.5f, y = v - 0.53f;
            const float r = std::hypot(x, y);
            // The angle from the nearest point of the star, 0 … 36 degrees.
            const float a = std::fmod(std::atan2(x, y) + 2 * kPi, 2 * kHalfArm);
            const float phi = a > kHalfArm ? 2 * kHalfArm - a : a;
            // Where the ray at phi meets the straight edge from the point (kOuter, 0) to the inner
            // corner (kInner at 36 degrees).
            const float qx = kInner * std::cos(kHalfArm) - kOuter, qy = kInner * std::sin(kHalfArm);
            const float nx = -qy, ny = qx;  // normal of the edge
            const float edge = (nx * kOuter) / (nx * std::cos(phi) + ny * std::sin(phi));
            return Color{1, 1, 1, Clamp01((edge - r) * 96.0f)};
        },
        "Star");
    return star;
}

void BuildLoading(GameObject* root, AdManager& am) {
    GameObject* loading = Panel("Loading", root, {{0, 0}, kCanvasSize}, {0.09f, 0.13f, 0.11f, 1});
    loading->AddComponent<PageLayer>();
    Panel("TitleBand", loading, {{0, 160}, {1920, 260}}, {0.16f, 0.30f, 0.18f, 1});
    Label("Title", loading, {{0, 180}, {1400, 160}}, "DinoHaul", 140, pal::kGold);
    Label("LoadingText", loading, {{0, -200}, {800, 70}}, "Loading...", 48).gameObject().AddComponent<PingPongEffect>();
    loading->SetActive(false);  // the manager shows it at its first frame
    am.Loading = loading;
}

void BuildWelcomeGift(GameObject* root) {
    GameObject* page = Page("WelcomeGiftPage", root, {1000, 640});
    auto& gift = page->AddComponent<WelcomeGiftPage>();
    GameObject* panel = page->FindChild("Panel");
    gift.PopUp = panel;
    Label("Title", panel, {{0, 230}, {900, 100}}, "Welcome, driver!", 72, pal::kGold);
    gift.Desc = &Label("Desc", panel, {{0, 90}, {900, 120}},
                       "Here are " + std::to_string(kWelcomeGiftCoins) + " coins to start your first haul", 40);
    Panel("CoinBand", panel, {{0, -40}, {420, 90}}, {0, 0, 0, 0.35f});
    Label("Amount", panel, {{0, -40}, {420, 90}}, std::to_string(kWelcomeGiftCoins) + " coins", 52, pal::kGold);
    Button& claim = ActionButton("ClaimBtn", panel, {{0, -210}, {440, 120}}, gift, "claimBtnClick", "Claim", pal::kGood);
    gift.ClaimBtn = &claim.gameObject();
}

void BuildRate(GameObject* root) {
    GameObject* page = Page("RatePage", root, {1100, 700});
    auto& rate = page->AddComponent<RatePage>();
    GameObject* panel = page->FindChild("Panel");
    rate.PopUp = panel;
    Label("Title", panel, {{0, 260}, {1000, 90}}, "Enjoying DinoHaul?", 68, pal::kGold);
    rate.Desc = &Label("Desc", panel, {{0, 160}, {1000, 80}}, "Tell us how you like it: tap the stars", 38);
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        Button& star = ActionButton("Star" + n, panel, {{static_cast<float>((i - 3) * 170), 10}, {150, 150}}, rate,
                                    "StarClick", "", {0.42f, 0.44f, 0.50f, 1});
        star.onClick.clear();
        star.Bind(rate, "StarClick", n);
        if (Image* look = star.gameObject().GetComponent<Image>()) look->texture = Star();
        Image& fill = Picture("FillStar" + n, &star.gameObject(), {{0, 0}, {150, 150}}, Star(), pal::kGold);
        fill.raycastTarget = false;
        rate.FillStars.emplace_back(&fill.gameObject());
    }
    Button& rateBtn = ActionButton("RateBtn", panel, {{0, -200}, {440, 120}}, rate, "RateClick", "Rate us", pal::kGood);
    rate.RateBtn = &rateBtn.gameObject();
    Button& thanks =
        ActionButton("ThankYouBtn", panel, {{0, -200}, {440, 120}}, rate, "ThankYouClick", "Thank you", pal::kButtonAlt);
    rate.ThankYouBtn = &thanks.gameObject();
    ActionButton("CloseBtn", panel, {{470, 270}, {100, 100}}, rate, "Close", "X", pal::kDanger);
}

void BuildShare(GameObject* root) {
    GameObject* page = Page("SharePage", root, {1000, 620});
    auto& share = page->AddComponent<SharePage>();
    GameObject* panel = page->FindChild("Panel");
    share.PopUp = panel;
    Label("Title", panel, {{0, 220}, {900, 90}}, "Share DinoHaul", 68, pal::kGold);
    share.Desc = &Label("Desc", panel, {{0, 80}, {900, 120}}, "Tell your friends about the dinosaur roads", 40);
    ActionButton("ShareBtn", panel, {{0, -150}, {440, 120}}, share, "ShareClick", "Share", pal::kButtonAlt);
    Button& close = ActionButton("CloseBtn", panel, {{420, 230}, {100, 100}}, share, "Close", "X", pal::kDanger);
    share.CloseBtn = &close.gameObject();
}

void BuildCoinsAdded(GameObject* root) {
    GameObject* page = Page("CoinsAddedPopUp", root, {1000, 640});
    auto& coins = page->AddComponent<CoinsAddedPopUp>();
    GameObject* panel = page->FindChild("Panel");
    coins.PopUp = panel;
    Label("Title", panel, {{0, 230}, {900, 90}}, "Coins added", 68, pal::kGold);
    coins.Desc = &Label("Desc", panel, {{0, 120}, {900, 70}}, "Thank you!", 44);
    coins.RewardDesc = &Label("RewardDesc", panel, {{0, 30}, {900, 70}}, "", 48, pal::kGold);
    ActionButton("WatchVideoBtn", panel, {{0, -140}, {640, 120}}, coins, "WatchVideoClick",
                 "Watch a video: +" + std::to_string(kWatchAnotherVideoCoins), pal::kGood);
    Button& close = ActionButton("CloseBtn", panel, {{420, 250}, {100, 100}}, coins, "Close", "X", pal::kDanger);
    coins.CloseBtn = &close.gameObject();
}

// The more-games panel beside the level-complete page: one picture button at a time.
void BuildMoreGames(GameObject* root) {
    GameObject* panel = Panel("LCMoreGames", root, {{-205, 20}, {360, 470}, {1, 0.5f}}, pal::kPanel);
    // In front of the level-complete page it opens with, without covering it.
    panel->AddComponent<PageLayer>().modal = false;
    auto& moreGames = panel->AddComponent<LCMoreGames>();
    Label("Title", panel, {{0, 190}, {340, 60}}, "More games", 40, pal::kGold);
    for (int i = 0; i < 10; ++i) {
        const std::string index = std::to_string(i);
        Button& tile = ActionButton("MGBtn" + index, panel, {{0, -30}, {320, 320}}, moreGames, "MGBtnClick", "",
                                    {1, 1, 1, 1});
        tile.onClick.clear();
        tile.Bind(moreGames, "MGBtnClick", index);
        moreGames.MGList.emplace_back(&tile.gameObject());
    }
}

// The Back key's handler and its in-game exit dialog, over every scene.
void BuildExit(GameObject* root) {
    GameObject* holder = Node("ExitPopUp", root, {{0, 0}, kCanvasSize});
    auto& exit = holder->AddComponent<ExitPopUp>();
    GameObject* dialog = Page("ExitInNoNet", holder, {900, 560});
    GameObject* panel = dialog->FindChild("Panel");
    Label("Title", panel, {{0, 190}, {820, 90}}, "Leaving already?", 68, pal::kGold);
    Label("Desc", panel, {{0, 70}, {820, 80}}, "Do you want to quit DinoHaul?", 40);
    Button& yes = ActionButton("YesBtn", panel, {{-200, -140}, {320, 120}}, exit, "YesClick", "Yes", pal::kDanger);
    Button& no = ActionButton("NoBtn", panel, {{200, -140}, {320, 120}}, exit, "NoClick", "No", pal::kGood);
    exit.ExitInNoNet = dialog;
    exit.PopUp = panel;
    exit.YesBtn = &yes.gameObject();
    exit.NoBtn = &no.gameObject();
    dialog->SetActive(false);
}

}  // namespace

void BuildFirstScene() {
    // The first scene's own backdrop, behind the welcome gift; it goes with the scene.
    GameObject* backdrop = Panel("Backdrop", nullptr, {{0, 0}, kCanvasSize}, {0.30f, 0.52f, 0.68f, 1});
    Panel("TitleBand", backdrop, {{0, 250}, {1920, 240}}, {0.16f, 0.30f, 0.18f, 0.9f});
    Label("Title", backdrop, {{0, 260}, {1400, 180}}, "DinoHaul", 150, pal::kGold);

    // The framework is built once a run: when the first scene is loaded again, its kept object is
    // still there, and a second copy would count the launch and start every service a second time.
    if (AdManager::instance) return;

    // The canvas of the kept pages; drawn after every later scene's own pages.
    GameObject* root = Node("AdManager", nullptr, {{0, 0}, kCanvasSize});
    root->AddComponent<KeepAlive>();
    auto& am = root->AddComponent<AdManager>();
    am.Game_Category = AdManager::GameCategory::Driving;
    am.WelcomeGiftReward = kWelcomeGiftCoins;
    am.RewardToWatchAnotherVideo = kWatchAnotherVideoCoins;
    root->AddComponent<AdController>();
    root->AddComponent<CallbacksController>();
    root->AddComponent<XMLReader>();
    root->AddComponent<WebViewController>();
    root->AddComponent<FullScreenController>();

    // The return notification: three texts in turn, the second paying coins when opened.
    auto& notifications = root->AddComponent<NotificationController>();
    using Reward = NotificationController::RewardType;
    notifications.LocalNotifications = {
        "Your truck misses you! The dinosaur roads are waiting.",
        "Free coins are waiting in your garage: come and collect " + std::to_string(kNotificationCoins) + "!",
        "The clock is ticking on the dino trail. Can you beat your best haul?",
    };
    notifications.RewardTypeList = {Reward::None, Reward::Coins, Reward::None};
    notifications.RewardCoins = {0, kNotificationCoins, 0};
    notifications.duration = 48;
    // The configuration reader starts the push service once the menu-ad document is read.

    // One achievement per level, in level order.
    auto& games = root->AddComponent<PlayServicesController>();
    games.UnlockAchievementsInLvls = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    BuildLoading(root, am);
    BuildWelcomeGift(root);
    BuildRate(root);
    BuildShare(root);
    BuildCoinsAdded(root);
    BuildMoreGames(root);
    BuildExit(root);  // last: the exit dialog is drawn over everything
}

}  // namespace dh::content
