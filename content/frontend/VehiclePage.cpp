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

constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kLeft{0, 0.5f},
    kRight{1, 0.5f};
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
    GameObject* panel =
        Panel("TextureIconGroup" + std::to_string(k), page, {{150, -30}, {220, 720}, kLeft}, pal::kPanel);
    Label("Caption", panel, {{0, 320}, {200, 60}}, "Paint", 40, pal::kGold);
    const auto& paints = PaintsOf(handler, k);
    auto& locks = LocksOf(handler, k);
    for (int j = 0; j < kPaintCount; ++j) {
        const Place place{{0, 200.0f - j * 125.0f}, {150, 110}};
        const std::string jText = std::to_string(j);
        Button& icon = front::ArgButton("Truck" + std::to_string(k) + "Paint" + jText, panel, place, handler,
                                        ApplyName(k), jText, "", {1, 1, 1, 1});
        if (auto* image = icon.gameObject().GetComponent<Image>();
            image && j < static_cast<int>(paints.size()))
            image->texture = paints[static_cast<std::size_t>(j)];
        // The lock lies over the icon (a child is drawn in front of its parent) until the scheme
        // is unlocked.
        Button& lock = front::ArgButton("Truck" + std::to_string(k) + "Lock" + jText, &icon.gameObject(),
                                        {{0, 0}, place.size}, handler, "UnlockTexture" + std::to_string(k),
                                        jText, "Video", kLockShade);
        if (GameObject* caption = lock.gameObject().FindChild("Caption"))
            if (auto* text = caption->GetComponent<Text>()) text->color = pal::kGold;
        locks.push_back(&lock.gameObject());
    }
    return panel;
}

void BuildVideoPopup(GameObject* canvas, CarSelectionHandler& handler) {
    GameObject* popup = Page("WatchVideoToUnlockTexturePopup", canvas, {900, 560});
    GameObject* panel = popup->FindChild("Panel");
    front::SlideIn(panel, eMOVE_MODE::Up);
    Label("Title", panel, {{0, 190}, {820, 80}}, "New paint", 64, pal::kGold);
    Label("Message", panel, {{0, 80}, {820, 70}}, "Watch a video to unlock this paint?", 38);
    front::PressButton("YesBtn", panel, {{-200, -140}, {320, 110}}, handler, kClick, "Watch", pal::kGood);
    front::PressButton("NoBtn", panel, {{200, -140}, {320, 110}}, handler, kClick, "Not now", pal::kDanger);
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

    Panel("TopBar", page, {{0, -70}, {1920, 140}, {0.5f, 1}}, {0.08f, 0.10f, 0.14f, 0.6f});
    front::PressButton("BackBtn", page, {{110, -70}, {180, 100}, kTopLeft}, handler, kClick, "Back");
    Label("Title", page, {{0, -70}, {800, 90}, {0.5f, 1}}, "Choose your truck", 60, pal::kGold);
    handler.coinsText = &front::CoinBox(page, {{-230, -70}, {380, 100}, kTopRight}, "coinsText");
    handler.coinsBox = handler.coinsText->gameObject().parent();
    for (const auto& row : fleet::Trucks()) handler.CarNames.emplace_back(row.name);
    handler.CarNameText = &Label("CarNameText", page, {{0, 370}, {800, 80}, {0.5f, 0}}, "", 56, pal::kText);
    front::PressButton("MoreGamesBtn", page, {{160, 80}, {260, 100}, kBottomLeft}, handler, kClick,
                       "More games", pal::kButtonAlt);
    front::PressButton("FreeGiftBtn", page, {{440, 80}, {260, 100}, kBottomLeft}, handler, kClick,
                       "Free gift", pal::kButtonAlt);

    Button& prev =
        front::ArgButton("PrevBtn", page, {{420, 0}, {140, 180}, kLeft}, handler, "PrevBtnClicked", "", "<");
    prev.Bind(sync, "ShowDisplayedPanel");
    Button& next = front::ArgButton("NextBtn", page, {{-140, 0}, {140, 180}, kRight}, handler,
                                    "NextBtnClicked", "", ">");
    next.Bind(sync, "ShowDisplayedPanel");
    handler.PrevBtn = &prev.gameObject();
    handler.NextBtn = &next.gameObject();
    // The page reopens on the truck shown last: no way back from the first truck, none on from
    // the last.
    const int shown = CarSelectionHandler::carIndex;
    prev.gameObject().SetActive(shown > 0);
    next.gameObject().SetActive(shown < kTruckCount - 1);

    GameObject* priceBox = Panel("PriceBox", page, {{0, 250}, {420, 100}, {0.5f, 0}}, pal::kPanel);
    Label("PriceLabel", priceBox, {{-110, 0}, {180, 90}}, "Price", 44);
    handler.CarPriceText = &Label("CarPriceText", priceBox, {{90, 0}, {220, 90}}, "0", 52, pal::kGold);

    // The select and buy buttons share a place: one of them is shown at a time.
    Button& select = front::PressButton("SelectBtn", page, {{-260, 120}, {400, 140}, kBottomRight}, handler,
                                        kClick, "Select", pal::kGood);
    select.gameObject().AddComponent<PingPongEffect>();
    Button& buy =
        front::PressButton("BuyBtn", page, {{-260, 120}, {400, 140}, kBottomRight}, handler, kClick, "Buy");
    Button& share = front::PressButton("ShareToUnlockCarBtn", page, {{-700, 120}, {400, 140}, kBottomRight},
                                       handler, kClick, "Share to unlock", pal::kButtonAlt);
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
