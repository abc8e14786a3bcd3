// The host's overlays keep clear of the controls a player can reach: each takes the first spot it
// prefers that covers no control and no other overlay, slides in from them when none is clear,
// the least covered spot when even that fails, and the controls are those of the page in
// front when one is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/overlays/OverlayLayout.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Widget.h"

namespace dh::desktop {
namespace {

constexpr int kW = 1280, kH = 720;

// A 200 × 100 box at each corner's inner edge, as the back button and the coin box are.
const Box kTopLeftControl{12, 12, 200, 100}, kTopRightControl{kW - 212.0f, 12, 200, 100},
    kBottomLeftControl{12, kH - 112.0f, 200, 100};

TEST(OverlayLayoutTest, ABoxTakesTheFirstClearSpotItPrefers) {
    const struct {
        std::vector<Box> controls;
        std::vector<Spot> prefer;
        float x, y;  // where a 150 × 60 box goes
    } cases[] = {
        {{}, {Spot::TopLeft, Spot::TopRight}, 12, 12},
        {{kTopLeftControl}, {Spot::TopLeft, Spot::TopRight}, kW - 162.0f, 12},
        {{kTopLeftControl, kTopRightControl}, {Spot::TopLeft, Spot::TopRight, Spot::BottomLeft}, 12, kH - 72.0f},
        // Neither corner clear: the box slides down from the one it clears soonest.
        {{kTopLeftControl, {kW - 100.0f, 0, 100, 40}}, {Spot::TopLeft, Spot::TopRight}, kW - 162.0f, 52},
        // A row of buttons along the bottom and a title along the top: the box slides up from the
        // bottom until it is clear of the row (and a gap above it), rather than covering either.
        {{{0, kH - 100.0f, kW, 100}, {0, 0, kW, 200}}, {Spot::Bottom, Spot::Top}, (kW - 150) / 2.0f, kH - 168.0f},
        // Nothing clear even halfway in: the spot that covers least.
        {{{0, kH / 2.0f, kW, kH / 2.0f}, {0, 0, kW, kH / 2.0f - 10}}, {Spot::Bottom, Spot::Top}, (kW - 150) / 2.0f,
         kH - 72.0f},
    };
    for (const auto& c : cases) {
        OverlayLayout layout;
        layout.SetControls(c.controls, kW, kH);
        Box at{};
        switch (c.prefer.size()) {
            case 2: at = layout.Place(150, 60, {c.prefer[0], c.prefer[1]}); break;
            default: at = layout.Place(150, 60, {c.prefer[0], c.prefer[1], c.prefer[2]}); break;
        }
        EXPECT_FLOAT_EQ(at.x, c.x);
        EXPECT_FLOAT_EQ(at.y, c.y);
    }
    // A second overlay keeps clear of the first.
    OverlayLayout layout;
    layout.SetControls({}, kW, kH);
    const Box first = layout.Place(150, 60, {Spot::TopLeft, Spot::Left});
    const Box second = layout.Place(150, 60, {Spot::TopLeft, Spot::Left});
    EXPECT_FALSE(first.Overlaps(second));
}

TEST(OverlayLayoutTest, TheControlsAreThoseNoPageCovers) {
    Runtime rt{RuntimeConfig{}};
    auto put = [](const char* name, GameObject* parent, Vec2 offset, Vec2 size) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().localPosition = {offset.x, offset.y, 0};
        o->AddComponent<Button>().size = size;
        return o;
    };
    put("Back", nullptr, {-800, 450}, {200, 100});  // the top left of the canvas
    GameObject* page = GameObject::Create("Page");
    page->AddComponent<Image>().size = kCanvasSize;
    page->AddComponent<PageLayer>();
    put("Resume", page, {0, 0}, {400, 120});
    page->SetActive(false);
    OverlayLayout layout;
    layout.Begin(&rt, kW, kH);
    ASSERT_EQ(layout.controls().size(), 1u);
    EXPECT_NEAR(layout.controls()[0].x, (960 - 800 - 100) * kW / 1920.0f, 0.5f);
    page->SetActive(true);
    layout.Begin(&rt, kW, kH);
    ASSERT_EQ(layout.controls().size(), 1u) << "the page's own button only; the one behind it is covered";
    EXPECT_NEAR(layout.controls()[0].w, 400 * kW / 1920.0f, 0.5f);
}

}  // namespace
}  // namespace dh::desktop
