// Level page: ten level cards in a strip that scrolls sideways (drag, wheel, keys), seen through a
// window as wide as the screen, with a scroll bar under it. Card n calls
// LevelSelectionHandler.LevelIconClicked with n; a locked card's padlock calls LockedLevelClicked
// with n; the page's other buttons call OnButtonClick with their own names.
#include "content/frontend/LevelPage.h"

#include <string>

#include "content/frontend/FrontWidgets.h"
#include "content/levels/LevelPicture.h"
#include "content/levels/LevelSpecs.h"
#include "content/ui/UiKit.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/ShakeEffect.h"
#include "platform/render/TextureGen.h"
#include "platform/ui/ScrollStrip.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {
constexpr int kLevels = 10;
constexpr Vec2 kCardSize{340, 430};
constexpr float kCardPitch = kCardSize.x + space::kL;  // centre to centre
// The window spans the screen; the row has a margin at each end, so the first and the last card
// stop clear of the edges.
constexpr Vec2 kWindow{1920, 500};
constexpr float kRowMargin = 110;
const char* const kClick = "OnButtonClick";

std::shared_ptr<const Texture> PictureOf(int level) {
    static std::shared_ptr<const Texture> made[kLevels];
    auto& slot = made[level - 1];
    if (!slot) slot = LevelPicture(LevelByNumber(level));
    return slot;
}

std::shared_ptr<const Texture> PageBackground() {
    static const auto texture = TextureGen::RadialGradient(64, 64, {0.16f, 0.25f, 0.33f, 1}, pal::kBackdrop,
                                                           {0.5f, 0.62f}, 0.8f, "LevelPageBackground");
    return texture;
}

// Card n: its picture, its name and, while it is locked, a padlock over it that says which level
// opens it.
GameObject* BuildCard(GameObject* row, LevelSelectionHandler& handler, int n, float x) {
    const std::string number = std::to_string(n);
    Button& card = front::ArgButton("Level" + number, row, {{x, 0}, kCardSize}, handler, "LevelIconClicked", number,
                                    "", pal::kPanelRaised);
    GameObject* o = &card.gameObject();
    Image& face = o->Required<Image>();
    face.cornerRadius = radius::kPanel;
    face.outlineColor = pal::kPanelEdge;
    face.outlineWidth = 4;
    face.lipColor = {0.05f, 0.07f, 0.10f, 1};
    o->AddComponent<ShakeEffect>();
    const Vec2 picture{kCardSize.x - 2 * space::kM, (kCardSize.x - 2 * space::kM) * 0.625f};
    Image& shot = Picture("Picture", o, {{0, kCardSize.y / 2 - space::kM - picture.y / 2}, picture}, PictureOf(n));
    shot.cornerRadius = radius::kChip;
    shot.raycastTarget = false;
    Label("Caption", o, {{0, -70}, {kCardSize.x - 2 * space::kM, 70}}, "Level " + number, type::kHeading, pal::kText);
    Label("Time", o, {{0, -140}, {kCardSize.x - 2 * space::kM, 50}},
          std::to_string(static_cast<int>(LevelByNumber(n).levelTime)) + " seconds", type::kCaption, pal::kTextMuted);
    handler.Levels.push_back(o);

    // Drawn over the card until the level opens; pressing it says what opens it.
    Button& lock = front::ArgButton("LevelLock" + number, o, {{0, 0}, kCardSize}, handler, "LockedLevelClicked",
                                    number, "", {0.06f, 0.08f, 0.12f, 1});
    Image& shade = lock.gameObject().Required<Image>();
    shade.cornerRadius = radius::kPanel;
    shade.lipDepth = 0;
    // The level's picture shows through dimmed; its name and time do not, so nothing mixes.
    Image& dim = Picture("Picture", &lock.gameObject(), {{0, kCardSize.y / 2 - space::kM - picture.y / 2}, picture},
                         PictureOf(n), {0.32f, 0.34f, 0.38f, 1});
    dim.cornerRadius = radius::kChip;
    dim.raycastTarget = false;
    IconPicture("Padlock", &lock.gameObject(), {{0, 80}, {120, 120}}, Icon::Padlock, pal::kGold);
    Label("LockCaption", &lock.gameObject(), {{0, -90}, {kCardSize.x - 2 * space::kM, 60}},
          n > 1 ? "Finish level " + std::to_string(n - 1) : "Locked", type::kBody, pal::kGold);
    handler.DummyLevelICons.push_back(&lock.gameObject());
    return o;
}

}  // namespace

GameObject* BuildLevelPage(GameObject* canvas, LevelSelectionHandler& handler) {
    GameObject* page = Panel("LevelSelectionPage", canvas, {{0, 0}, kCanvasSize}, {1, 1, 1, 1});
    page->Required<Image>().texture = PageBackground();
    handler.LevelSelectionPage = page;

    // The top bar: back, the title, the coins.
    GameObject* bar = Panel("TopBar", page, {{0, -80}, {1920, 160}, kTop}, pal::kPanel);
    bar->Required<Image>().lipColor = {0.05f, 0.07f, 0.10f, 1};
    bar->Required<Image>().lipDepth = 6;
    Button& back = front::PressButton("BackBtn", page, {{space::kMargin + 100, -80}, {200, 100}, kTopLeft}, handler,
                                      kClick, "Back", pal::kButton);
    AddIcon(back, Icon::Back);
    Label("Title", page, {{0, -80}, {900, 90}, kTop}, "Choose a level", type::kTitle * 0.9f, pal::kGold);
    handler.TotalCoinsText =
        &front::CoinBox(page, {{-space::kMargin - 190, -80}, {380, 100}, kTopRight}, "TotalCoinsText");

    Button& more = front::PressButton("MoreGamesBtn", page, {{space::kMargin + 170, 90}, {340, 100}, kBottomLeft},
                                      handler, kClick, "More games", pal::kButtonAlt);
    AddIcon(more, Icon::MoreGames);
    Button& gift = front::PressButton("FreeGiftBtn", page, {{space::kMargin + 540, 90}, {340, 100}, kBottomLeft},
                                      handler, kClick, "Free gift", pal::kButtonAlt);
    AddIcon(gift, Icon::Gift);

    GameObject* window = Node("LevelStrip", page, {{0, 40}, kWindow});
    // The window catches a drag that starts between the cards as well as on them.
    Image& catcher = window->AddComponent<Image>();
    catcher.size = kWindow;
    catcher.color = {0, 0, 0, 0};
    auto& strip = window->AddComponent<ScrollStrip>();
    // The strip's own rectangle is where a drag may begin: the whole window.
    strip.size = kWindow;
    strip.step = kCardPitch;
    const float rowWidth = kCardPitch * kLevels - space::kL + 2 * kRowMargin;
    GameObject* content = Node("levelsContent", window, {{0, 0}, {rowWidth, kWindow.y}});
    handler.levelsContent = content;
    // The row's left end at the window's left edge at value 0, its right end at the right edge at 1.
    strip.content = content;
    strip.startX = (rowWidth - kWindow.x) / 2;
    strip.endX = -strip.startX;

    for (int n = 1; n <= kLevels; ++n)
        BuildCard(content, handler, n, -rowWidth / 2 + kRowMargin + kCardSize.x / 2 + kCardPitch * (n - 1));

    GameObject* barObject = GameObject::Create("HorizontalGroup", page);
    barObject->transform().localPosition = {0, -280, 0};
    auto& scroll = barObject->AddComponent<Scrollbar>();
    scroll.Widget::size = {1200, 28};
    scroll.size = kWindow.x / rowWidth;  // the handle: the share of the row the window shows
    strip.scrollbar = &scroll;
    handler.HorizontalGroup = &scroll;

    page->SetActive(false);
    return page;
}

}  // namespace dh::content
