// Level page: ten level icons in a strip that scrolls sideways, seen through a window, with a
// scroll bar under it. Icon n calls LevelSelectionHandler.LevelIconClicked with n; the page's other
// buttons call OnButtonClick with their own names.
#include "content/frontend/LevelPage.h"

#include <string>

#include "content/frontend/FrontWidgets.h"
#include "content/ui/UiKit.h"
#include "frontend/LevelSelectionHandler.h"
#include "platform/ui/ScrollStrip.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {
constexpr int kLevels = 10;
constexpr float kIconPitch = 300;  // centre to centre
constexpr Vec2 kIconSize{260, 300};
// As wide as the screen: the page draws no frame around the strip, so icons that scroll out of
// the window leave by the screen's edges.
constexpr Vec2 kWindow{1920, 420};
const char* const kClick = "OnButtonClick";
}  // namespace

GameObject* BuildLevelPage(GameObject* canvas, LevelSelectionHandler& handler) {
    GameObject* page = Panel("LevelSelectionPage", canvas, {{0, 0}, kCanvasSize}, {0.14f, 0.26f, 0.20f, 1});
    handler.LevelSelectionPage = page;

    front::PressButton("BackBtn", page, {{110, -70}, {180, 100}, kTopLeft}, handler, kClick, "Back");
    Label("Title", page, {{0, -70}, {800, 90}, {0.5f, 1}}, "Choose a level", 60, pal::kGold);
    handler.TotalCoinsText = &front::CoinBox(page, {{-230, -70}, {380, 100}, kTopRight}, "TotalCoinsText");
    front::PressButton("MoreGamesBtn", page, {{160, 80}, {260, 100}, kBottomLeft}, handler, kClick,
                       "More games", pal::kButtonAlt);
    front::PressButton("FreeGiftBtn", page, {{440, 80}, {260, 100}, kBottomLeft}, handler, kClick,
                       "Free gift", pal::kButtonAlt);

    GameObject* window = Panel("LevelStrip", page, {{0, 40}, kWindow}, {0, 0, 0, 0.25f});
    auto& strip = window->AddComponent<ScrollStrip>();
    const float rowWidth = kIconPitch * kLevels;
    GameObject* content = Node("levelsContent", window, {{0, 0}, {rowWidth, kWindow.y}});
    handler.levelsContent = content;
    // The row's left end at the window's left edge at value 0, its right end at the right edge at 1.
    strip.content = content;
    strip.startX = (rowWidth - kWindow.x) / 2;
    strip.endX = -strip.startX;

    for (int n = 1; n <= kLevels; ++n) {
        const std::string number = std::to_string(n);
        const Place place{{-rowWidth / 2 + kIconPitch * (n - 0.5f), 0}, kIconSize};
        Button& icon = front::ArgButton("Level" + number, content, place, handler, "LevelIconClicked", number,
                                        number, pal::kButton);
        if (GameObject* caption = icon.gameObject().FindChild("Caption"))
            if (auto* text = caption->GetComponent<Text>()) text->fontSize = 110;
        handler.Levels.push_back(&icon.gameObject());
        // Drawn over the icon until the level opens.
        GameObject* lock = Panel("LevelLock" + number, &icon.gameObject(), {{0, 0}, kIconSize},
                                 {0.05f, 0.05f, 0.08f, 0.78f});
        Label("LockCaption", lock, {{0, -90}, {240, 60}}, "Locked", 40, pal::kGold);
        handler.DummyLevelICons.push_back(lock);
    }

    GameObject* bar = GameObject::Create("HorizontalGroup", page);
    bar->transform().localPosition = {0, -230, 0};
    auto& scroll = bar->AddComponent<Scrollbar>();
    scroll.Widget::size = {kWindow.x, 40};
    scroll.size = kWindow.x / rowWidth;  // the handle: the share of the row the window shows
    strip.scrollbar = &scroll;
    handler.HorizontalGroup = &scroll;

    page->SetActive(false);
    return page;
}

}  // namespace dh::content
