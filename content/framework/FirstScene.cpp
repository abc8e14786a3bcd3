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

// The same shape serves both layers of a rating star, the dull one underneath and the gold fill.
std::shared_ptr<const Texture> Star() { return IconTexture(Icon::Star); }

// A pop-up of the kit with an icon in a badge over its top edge and its title under it.
GameObject* BadgedPage(const std::string& name, GameObject* root, Vec2 size, Icon icon, Color badge) {
    // Page makes a child named "Panel". The builders below look it up by that name and use the
    // result unchecked, so the name must not change.
    GameObject* page = Page(name, root, size);
    GameObject* panel = page->FindChild("Panel");
    // Positions are measured from the panel's centre with y upwards: on a panel 700 high the badge
    // centre is at y = 350, half of the disc above the edge. Radius 75 is half of 150, which makes
    // the card a circle.
    GameObject* disc = Card("Badge", panel, {{0, size.y / 2}, {150, 150}}, badge, 75);
    IconPicture("Icon", disc, {{0, 0}, {84, 84}}, icon, pal::kDarkText);
    return page;
}

// The round close button at a panel's top right corner.
Button& CloseButton(GameObject* panel, Vec2 panelSize, Component& handler) {
    // The panel's size is passed in, and must be the one the panel was made with. For 1000 by 620
    // the centre is at (430, 240); with a width of 96 the button ends at x = 478, 22 short of the
    // panel's edge. The click is bound by name, so each handler passed here needs an operation
    // called "Close".
    Button& close = ActionButton("CloseBtn", panel, {{panelSize.x / 2 - 70, panelSize.y / 2 - 70}, {96, 96}}, handler,
                                 "Close", "", pal::kDanger);
    // Half of the 96 side, so the square becomes a circle; the two numbers change together.
    close.gameObject().Required<Image>().cornerRadius = 48;
    AddIcon(close, Icon::Close);
    return close;
}

// The game's name on its plate.
void TitlePlate(GameObject* parent, float y) {
    GameObject* plate = Card("TitlePlate", parent, {{0, y}, {860, 190}}, pal::kPanel, 60);
    Label("Title", plate, {{0, 8}, {820, 170}}, "DinoHaul", type::kDisplay, pal::kGold);
}

std::shared_ptr<const Texture> Backdrop() {
    // Made on the first call and kept for the run, so the start backdrop and the loading page
    // share one texture. A smooth gradient has no fine detail to lose when 64 by 64 is stretched
    // over the canvas.
    static const auto texture = TextureGen::RadialGradient(64, 64, {0.18f, 0.34f, 0.30f, 1}, pal::kBackdrop,
                                                           {0.5f, 0.6f}, 0.8f, "StartBackdrop");
    return texture;
}

void BuildLoading(GameObject* root, AdManager& am) {
    GameObject* loading = Panel("Loading", root, {{0, 0}, kCanvasSize}, {1, 1, 1, 1});
    loading->Required<Image>().texture = Backdrop();
    // Left modal, the layer's default, since this page covers the whole canvas; the more-games
    // panel switches that off.
    loading->AddComponent<PageLayer>();
    TitlePlate(loading, 180);
    Label("LoadingText", loading, {{0, -200}, {800, 70}}, "Loading...", type::kHeading, pal::kText)
        .gameObject()
        .AddComponent<PingPongEffect>();
    loading->SetActive(false);  // the manager shows it at its first frame
    am.Loading = loading;
}

void BuildWelcomeGift(GameObject* root) {
    const Vec2 size{1000, 700};
    GameObject* page = BadgedPage("WelcomeGiftPage", root, size, Icon::Gift, pal::kGold);
    auto& gift = page->AddComponent<WelcomeGiftPage>();
    GameObject* panel = page->FindChild("Panel");
    // The component sits on the outer page, while its PopUp is the panel inside it. The rate,
    // share and coins pages are wired in the same way.
    gift.PopUp = panel;
    Label("Title", panel, {{0, 200}, {900, 100}}, "Welcome, driver!", type::kTitle, pal::kGold);
    // The amount comes from the constant that BuildFirstScene also gives the manager as
    // WelcomeGiftReward, so the text and the reward cannot drift apart.
    gift.Desc = &Label("Desc", panel, {{0, 90}, {900, 100}},
                       "Here are " + std::to_string(kWelcomeGiftCoins) + " coins to start your first haul",
                       type::kBody, pal::kTextMuted);
    // Radius 55 is half the height of 110, which rounds the ends fully. The coin and the amount
    // are children of the band, so their offsets count from its centre and move with it.
    GameObject* band = Card("CoinBand", panel, {{0, -40}, {460, 110}}, pal::kPanelRaised, 55);
    IconPicture("Coin", band, {{-150, 0}, {80, 80}}, Icon::Coin);
    Label("Amount", band, {{40, 0}, {320, 90}}, std::to_string(kWelcomeGiftCoins) + " coins", type::kHeading, pal::kGold);
    Button& claim = ActionButton("ClaimBtn", panel, {{0, -210}, {440, 120}}, gift, "claimBtnClick", "Claim", pal::kGood);
    AddIcon(claim, Icon::Check);
    gift.ClaimBtn = &claim.gameObject();
}

void BuildRate(GameObject* root) {
    const Vec2 size{1100, 720};
    GameObject* page = BadgedPage("RatePage", root, size, Icon::Star, pal::kGold);
    auto& rate = page->AddComponent<RatePage>();
    GameObject* panel = page->FindChild("Panel");
    rate.PopUp = panel;
    Label("Title", panel, {{0, 220}, {1000, 90}}, "Enjoying DinoHaul?", type::kTitle, pal::kGold);
    rate.Desc = &Label("Desc", panel, {{0, 130}, {1000, 70}}, "Tell us how you like it: tap the stars", type::kBody,
                       pal::kTextMuted);
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        // Star 3 is in the middle: (i - 3) * 170 gives -340, -170, 0, 170 and 340, which leaves 20
        // between stars 150 wide.
        Button& star = ActionButton("Star" + n, panel, {{static_cast<float>((i - 3) * 170), 0}, {150, 150}}, rate,
                                    "StarClick", "", pal::kPanelRaised);
        // ActionButton has already bound StarClick without an argument. That binding is cleared
        // first, so that one tap makes a single call, carrying the star's number "1" to "5".
        star.onClick.clear();
        star.Bind(rate, "StarClick", n);
        if (Image* look = star.gameObject().GetComponent<Image>()) {
            // The star shape replaces the look of a raised, rounded button, so the lip and the
            // corner radius go to 0. In the panel colour it shows as an empty star under the gold
            // one.
            look->texture = Star();
            look->lipDepth = 0;
            look->cornerRadius = 0;
        }
        Image& fill = Picture("FillStar" + n, &star.gameObject(), {{0, 0}, {150, 150}}, Star(), pal::kGold);
        // The fill covers the whole star, so it is left out of pointer hits and the tap reaches
        // the button beneath.
        fill.raycastTarget = false;
        // Added in star order, so index 0 holds star 1 and index 4 holds star 5, one less than the
        // number StarClick is given.
        rate.FillStars.emplace_back(&fill.gameObject());
    }
    Button& rateBtn = ActionButton("RateBtn", panel, {{0, -210}, {440, 120}}, rate, "RateClick", "Rate us", pal::kGood);
    AddIcon(rateBtn, Icon::Star);
    rate.RateBtn = &rateBtn.gameObject();
    // It takes exactly the place of the Rate button, so only one of the two can usefully show at a
    // time; RatePage is handed both objects.
    Button& thanks =
        ActionButton("ThankYouBtn", panel, {{0, -210}, {440, 120}}, rate, "ThankYouClick", "Thank you", pal::kButtonAlt);
    AddIcon(thanks, Icon::Check);
    rate.ThankYouBtn = &thanks.gameObject();
    CloseButton(panel, size, rate);
}

void BuildShare(GameObject* root) {
    // One size serves both the page and its close button, so changing it moves the button along.
    // The texts and the Share button have fixed offsets and need adjusting by hand.
    const Vec2 size{1000, 620};
    GameObject* page = BadgedPage("SharePage", root, size, Icon::Share, pal::kButtonAlt);
    auto& share = page->AddComponent<SharePage>();
    GameObject* panel = page->FindChild("Panel");
    share.PopUp = panel;
    Label("Title", panel, {{0, 170}, {900, 90}}, "Share DinoHaul", type::kTitle, pal::kGold);
    share.Desc = &Label("Desc", panel, {{0, 50}, {900, 110}}, "Tell your friends about the dinosaur roads",
                        type::kBody, pal::kTextMuted);
    Button& go = ActionButton("ShareBtn", panel, {{0, -150}, {440, 120}}, share, "ShareClick", "Share", pal::kButtonAlt);
    AddIcon(go, Icon::Share);
    share.CloseBtn = &CloseButton(panel, size, share).gameObject();
}

void BuildCoinsAdded(GameObject* root) {
    const Vec2 size{1000, 660};
    GameObject* page = BadgedPage("CoinsAddedPopUp", root, size, Icon::Coin, pal::kGold);
    auto& coins = page->AddComponent<CoinsAddedPopUp>();
    GameObject* panel = page->FindChild("Panel");
    coins.PopUp = panel;
    Label("Title", panel, {{0, 190}, {900, 90}}, "Coins added", type::kTitle, pal::kGold);
    coins.Desc = &Label("Desc", panel, {{0, 95}, {900, 70}}, "Thank you!", type::kBody, pal::kText);
    coins.RewardDesc = &Label("RewardDesc", panel, {{0, 15}, {900, 70}}, "", type::kHeading * 0.85f, pal::kGold);
    // The figure in the caption is the constant the manager receives as RewardToWatchAnotherVideo,
    // so the offer follows a change of that reward.
    Button& watch = ActionButton("WatchVideoBtn", panel, {{0, -150}, {660, 120}}, coins, "WatchVideoClick",
                                 "Watch a video: +" + std::to_string(kWatchAnotherVideoCoins), pal::kGood);
    AddIcon(watch, Icon::Video);
    coins.CloseBtn = &CloseButton(panel, size, coins).gameObject();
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
        // All ten tiles share one rectangle and lie on top of each other; the index in the name
        // tells them apart.
        Button& tile = ActionButton("MGBtn" + index, panel, {{0, -30}, {320, 320}}, moreGames, "MGBtnClick", "",
                                    {1, 1, 1, 1});
        // As with the stars, the binding without an argument is dropped, so that a tap calls
        // MGBtnClick once, with the tile's index.
        tile.onClick.clear();
        tile.Bind(moreGames, "MGBtnClick", index);
        // The position in MGList equals the index passed on a click, 0 to 9, so the tiles must be
        // added in this order.
        moreGames.MGList.emplace_back(&tile.gameObject());
    }
}

// The Back key's handler and its in-game exit dialog, over every scene.
void BuildExit(GameObject* root) {
    GameObject* holder = Node("ExitPopUp", root, {{0, 0}, kCanvasSize});
    // The handler goes on the holder and not on the dialog: the dialog is switched off below, and
    // the holder stays active to answer the Back key.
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

// Runs on each load of the first scene. The backdrop has no parent and is made anew each time,
// before the check on AdManager::instance; what follows that check is built once, under a root
// that outlives the scene. An object that should go with the scene belongs above the check, a
// lasting one below it.
void BuildFirstScene() {
    // The first scene's own backdrop, behind the welcome gift; it goes with the scene.
    GameObject* backdrop = Panel("Backdrop", nullptr, {{0, 0}, kCanvasSize}, {1, 1, 1, 1});
    backdrop->Required<Image>().texture = Backdrop();
    TitlePlate(backdrop, 300);

    // The framework is built once a run: when the first scene is loaded again, its kept object is
    // still there, and a second copy would count the launch and start every service a second time.
    if (AdManager::instance) return;

    // The canvas of the kept pages; drawn after every later scene's own pages.
    GameObject* root = Node("AdManager", nullptr, {{0, 0}, kCanvasSize});
    // Keeps the root through scene changes, and with it the components added here and the pages
    // made as its children.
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
    // This list and the two after it are matched by position: the second text promises coins, and
    // the second entries are Coins and kNotificationCoins. A new text needs an entry in all three.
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

    // Later children of the root are drawn over earlier ones, so the order of these calls is also
    // the order of the pages from back to front.
    BuildLoading(root, am);
    BuildWelcomeGift(root);
    BuildRate(root);
    BuildShare(root);
    BuildCoinsAdded(root);
    BuildMoreGames(root);
    BuildExit(root);  // last: the exit dialog is drawn over everything
}

}  // namespace dh::content
