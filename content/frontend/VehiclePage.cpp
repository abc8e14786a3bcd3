// Vehicle page. Its buttons call CarSelectionHandler.OnButtonClick with their own names; the
// browse buttons call NextBtnClicked / PrevBtnClicked and then bring up the shown truck's paint
// panel; paint icon j of truck k − 1 calls ApplyCarTexture{k} with j, and the lock over it calls
// UnlockTexture{k} with j.
#include "content/frontend/VehiclePage.h"

#include <string>

#include "content/frontend/FrontWidgets.h"
#include "content/frontend/StandRig.h"
#include "content/ui/UiKit.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/TruckTable.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/PingPongEffect.h"
#include "frontend/TruckPanelSync.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {

const char* const kClick = "OnButtonClick";
constexpr Color kLockShade{0.05f, 0.05f, 0.08f, 0.82f};

const char* ApplyName(int k) {
    static const char* names[] = {
        "ApplyCarTexture",  "ApplyCarTexture2", "ApplyCarTexture3", "ApplyCarTexture4", "ApplyCarTexture5",
        "ApplyCarTexture6", "ApplyCarTexture7", "ApplyCarTexture8", "ApplyCarTexture9", "ApplyCarTexture10"};
    return names[k - 1];
}

CarSelectionHandler::Locks& LocksOf(CarSelectionHandler& p, int k) {
    CarSelectionHandler::Locks* all[] = {&p.Car1TexturesLock, &p.Car2TexturesLock, &p.Car3TexturesLock,
                                         &p.Car4TexturesLock, &p.Car5TexturesLock, &p.Car6TexturesLock,
                                         &p.Car7TexturesLock, &p.Car8TexturesLock, &p.Car9TexturesLock,
                                         &p.Car10TexturesLock};
    return *all[k - 1];
}

const CarSelectionHandler::Textures& PaintsOf(CarSelectionHandler& p, int k) {
    const CarSelectionHandler::Textures* all[] = {
        &p.Car1Textures, &p.Car2Textures, &p.Car3Textures, &p.Car4Textures, &p.Car5Textures,
        &p.Car6Textures, &p.Car7Textures, &p.Car8Textures, &p.Car9Textures, &p.Car10Textures};
    return *all[k - 1];
}

// The paint panel of truck k − 1: a column of its five schemes on the left, each locked scheme
// under a lock that offers the video.
GameObject* BuildPaintPanel(GameObject* page, CarSelectionHandler& handler, int k) {
    GameObject* panel = Card("TextureIconGroup" + std::to_string(k), page, {{space::kMargin + 120, -30}, {240, 720}, kLeft});
    Label("Caption", panel, {{0, 315}, {200, 60}}, "Paint", type::kBody, pal::kGold);
    const auto& paints = PaintsOf(handler, k);
    auto& locks = LocksOf(handler, k);
    for (int j = 0; j < kPaintCount; ++j) {
        const Place place{{0, 200.0f - j * 124.0f}, {168, 104}};
        const std::string jText = std::to_string(j);
        Button& icon = front::ArgButton("Truck" + std::to_string(k) + "Paint" + jText, panel, place, handler,
                                        ApplyName(k), jText, "", {1, 1, 1, 1});
        if (auto* image = icon.gameObject().GetComponent<Image>()) {
            if (j < static_cast<int>(paints.size())) image->texture = paints[static_cast<std::size_t>(j)];
            image->cornerRadius = radius::kChip;
            image->lipColor = {0.05f, 0.07f, 0.10f, 1};
            image->outlineColor = {1, 1, 1, 0.9f};
            image->outlineWidth = 3;
        }
        // The lock lies over the icon (a child is drawn in front of its parent) until the scheme
        // is unlocked: the paint shows dimmed under it, with the video that unlocks it.
        Button& lock = front::ArgButton("Truck" + std::to_string(k) + "Lock" + jText, &icon.gameObject(),
                                        {{0, 0}, place.size}, handler, "UnlockTexture" + std::to_string(k),
                                        jText, "", kLockShade);
        lock.gameObject().Required<Image>().cornerRadius = radius::kChip;
        IconPicture("Video", &lock.gameObject(), {{-22, 0}, {60, 60}}, Icon::Video, pal::kGold);
        IconPicture("Padlock", &lock.gameObject(), {{40, 0}, {44, 44}}, Icon::Padlock, pal::kText);
        locks.push_back(&lock.gameObject());
    }
    return panel;
}

void BuildVideoPopup(GameObject* canvas, CarSelectionHandler& handler) {
    GameObject* popup = Page("WatchVideoToUnlockTexturePopup", canvas, {920, 600});
    GameObject* panel = popup->FindChild("Panel");
    front::SlideIn(panel, eMOVE_MODE::Up);
    GameObject* badge = Card("Badge", panel, {{0, 300}, {150, 150}}, pal::kGold, 75);
    IconPicture("Icon", badge, {{0, 0}, {84, 84}}, Icon::Video, pal::kDarkText);
    Label("Title", panel, {{0, 150}, {820, 90}}, "New paint", type::kTitle, pal::kGold);
    Label("Message", panel, {{0, 50}, {820, 70}}, "Watch a video to unlock this paint?", type::kBody, pal::kTextMuted);
    Button& yes = front::PressButton("YesBtn", panel, {{-200, -150}, {340, 120}}, handler, kClick, "Watch", pal::kGood);
    AddIcon(yes, Icon::Video);
    Button& no = front::PressButton("NoBtn", panel, {{200, -150}, {340, 120}}, handler, kClick, "Not now", pal::kDanger);
    AddIcon(no, Icon::Close);
    popup->SetActive(false);
    handler.WatchVideoToUnlockTexturePopup = popup;
}

}  // namespace

const std::vector<int>& TruckPrices() {
    static const std::vector<int> prices = {0, 1500, 3000, 5000, 7500, 10000, 13000, 16500, 20000, 25000};
    return prices;
}

GameObject* BuildVehiclePage(GameObject* canvas, CarSelectionHandler& handler, TruckPanelSync& sync) {
    // See-through: the stand is drawn behind it.
    GameObject* page = Node("CarSelectionPage", canvas, {{0, 0}, kCanvasSize});
    handler.CarSelectionPage = page;
    BuildStandTouchArea(page);  // first, so that every control lies in front of it
    handler.CarPrice = TruckPrices();

    GameObject* bar = Panel("TopBar", page, {{0, -80}, {1920, 160}, kTop}, pal::kPanel);
    bar->Required<Image>().lipColor = {0.05f, 0.07f, 0.10f, 1};
    bar->Required<Image>().lipDepth = 6;
    Button& back = front::PressButton("BackBtn", page, {{space::kMargin + 100, -80}, {200, 100}, kTopLeft}, handler,
                                      kClick, "Back");
    AddIcon(back, Icon::Back);
    Label("Title", page, {{0, -80}, {900, 90}, kTop}, "Choose your truck", type::kTitle * 0.9f, pal::kGold);
    handler.coinsText = &front::CoinBox(page, {{-space::kMargin - 190, -80}, {380, 100}, kTopRight}, "coinsText");
    handler.coinsBox = handler.coinsText->gameObject().parent();
    for (const auto& row : fleet::Trucks()) handler.CarNames.emplace_back(row.name);
    Button& more = front::PressButton("MoreGamesBtn", page, {{space::kMargin + 170, 90}, {340, 100}, kBottomLeft},
                                      handler, kClick, "More games", pal::kButtonAlt);
    AddIcon(more, Icon::MoreGames);
    Button& gift = front::PressButton("FreeGiftBtn", page, {{space::kMargin + 540, 90}, {340, 100}, kBottomLeft},
                                      handler, kClick, "Free gift", pal::kButtonAlt);
    AddIcon(gift, Icon::Gift);

    Button& prev = front::IconButton("PrevBtn", page, {{430, 0}, {130, 130}, kLeft}, handler, "PrevBtnClicked", "",
                                     Icon::Prev, pal::kPlate);
    prev.Bind(sync, "ShowDisplayedPanel");
    Button& next = front::IconButton("NextBtn", page, {{-150, 0}, {130, 130}, kRight}, handler, "NextBtnClicked", "",
                                     Icon::Next, pal::kPlate);
    next.Bind(sync, "ShowDisplayedPanel");
    handler.PrevBtn = &prev.gameObject();
    handler.NextBtn = &next.gameObject();
    // The page reopens on the truck shown last: no way back from the first truck, none on from
    // the last.
    const int shown = CarSelectionHandler::carIndex;
    prev.gameObject().SetActive(shown > 0);
    next.gameObject().SetActive(shown < kTruckCount - 1);

    // The truck's plate under the stand: its name, and its price or that it is the player's.
    GameObject* plate = Card("PriceBox", page, {{60, 290}, {560, 150}, kBottom});
    handler.CarNameText = &Label("CarNameText", plate, {{0, 34}, {520, 70}}, "", type::kHeading, pal::kText);
    handler.PriceCoin = &IconPicture("PriceCoin", plate, {{-100, -36}, {48, 48}}, Icon::Coin).gameObject();
    handler.CarPriceText = &Label("CarPriceText", plate, {{0, -36}, {400, 56}}, "0", type::kBody, pal::kGold);

    // The select and buy buttons share a place: one of them is shown at a time.
    Button& select = front::PressButton("SelectBtn", page, {{-space::kMargin - 210, 120}, {420, 140}, kBottomRight},
                                        handler, kClick, "Select", pal::kGood);
    AddIcon(select, Icon::Check);
    select.gameObject().AddComponent<PingPongEffect>();
    Button& buy = front::PressButton("BuyBtn", page, {{-space::kMargin - 210, 120}, {420, 140}, kBottomRight}, handler,
                                     kClick, "Buy");
    AddIcon(buy, Icon::Coin);
    Button& share = front::PressButton("ShareToUnlockCarBtn", page,
                                       {{-space::kMargin - 660, 120}, {440, 140}, kBottomRight}, handler, kClick,
                                       "Share to unlock", pal::kButtonAlt);
    AddIcon(share, Icon::Share);
    handler.selectBtn = &select.gameObject();
    handler.buyBtn = &buy.gameObject();
    handler.ShareToUnlockBtn = &share.gameObject();
    // The handler shows the ones that fit the shown truck when it starts.
    for (Button* b : {&select, &buy, &share}) b->gameObject().SetActive(false);

    // Only the shown truck's paint panel is up; the browse buttons bring up the next one's.
    for (int k = 1; k <= kTruckCount; ++k) {
        GameObject* panel = BuildPaintPanel(page, handler, k);
        panel->SetActive(k - 1 == shown);
        handler.TextureIconGroup.push_back(panel);
    }
    BuildVideoPopup(canvas, handler);
    return page;
}

}  // namespace dh::content
