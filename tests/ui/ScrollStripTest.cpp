// A row of ten level icons in a window: the bar scrolls the row, dragging the row moves the bar, and
// a press outside the window or under something drawn over it does not drag.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/PageStack.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/ScrollStrip.h"
#include "tests/ui/UiTestSupport.h"

namespace dh {
namespace {

using test::kCentre;
using test::kStep;
using test::Put;

// A widget that only places its children: the row holding the icons.
class Row : public Behaviour<Row, Widget> {
public:
    Row() { raycastTarget = false; }
};

// The window is 800 × 200 at the canvas centre; the row holds Level1 … Level10, 200 apart, Level1 at
// the window's centre when the row is at x 0. Scrolled to the end (x −1200) Level7 is at the centre.
class ScrollStripTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{}};
    ScrollStrip* strip = nullptr;
    Scrollbar* bar = nullptr;
    GameObject* row = nullptr;

    void SetUp() override {
        strip = &Put<ScrollStrip>("Window", nullptr, {0, 0}, {800, 200});
        row = &Put<Row>("Row", &strip->gameObject(), {0, 0}, {2000, 160}).gameObject();
        for (int i = 0; i < 10; ++i) Put<Button>("Level" + std::to_string(i + 1), row, {200.0f * i, 0}, {160, 160});
        bar = &Put<Scrollbar>("Bar", nullptr, {0, -300}, {800, 40});
        strip->content = row;
        strip->scrollbar = bar;
        strip->startX = 0;
        strip->endX = -1200;
        rt.Frame(kStep);
    }

    float RowX() const { return row->transform().localPosition.x; }
    static std::string AtCentre() {
        GameObject* o = ui::Raycast(kCentre);
        return o ? o->name : "nothing";
    }
    void Pointer(bool held, Vec2 at) {
        rt.input().SetPrimaryPointer(held, at);
        rt.Frame(kStep);
    }
};

TEST_F(ScrollStripTest, TheRowFollowsTheBar) {
    struct Case {
        float value, rowX;
        const char* atCentre;
    };
    const Case cases[] = {
        {0.5f, -600, "Level4"},
        {1, -1200, "Level7"},
        {0.25f, -300, "Window"},  // between Level2 and Level3: the window itself
        {0, 0, "Level1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar->SetValue(c.value);
        rt.Frame(kStep);
        EXPECT_EQ(RowX(), c.rowX);
        EXPECT_EQ(AtCentre(), c.atCentre);
    }
}

TEST_F(ScrollStripTest, DraggingTheRowMovesItUnderThePointerWithinItsLimitsAndSetsTheBar) {
    struct Case {
        float windowScale;
        float pointerDx;  // canvas pixels
        float rowX;       // the row's local x after the drag
        float value;
    };
    const Case cases[] = {
        {1, -300, -300, 0.25f},
        {1, -2000, -1200, 1},  // past the end: held at the limit
        {0.5f, -300, -600, 0.5f},  // a window drawn at half size: the row moves twice as far locally
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointerDx);
        strip->transform().localScale = {c.windowScale, c.windowScale, 1};
        bar->SetValue(0);
        rt.Frame(kStep);

        Pointer(true, kCentre);
        Pointer(true, {kCentre.x + c.pointerDx / 2, kCentre.y});
        Pointer(true, {kCentre.x + c.pointerDx, kCentre.y + 30});  // up and down does not matter
        EXPECT_EQ(RowX(), c.rowX);
        EXPECT_EQ(bar->value(), c.value);
        Pointer(false, {kCentre.x + c.pointerDx, kCentre.y});
        EXPECT_EQ(RowX(), c.rowX);
    }
    // Once let go, the row is the bar's again, and a pointer moving with no press drags nothing.
    Pointer(false, kCentre);
    bar->SetValue(0.5f);
    rt.Frame(kStep);
    EXPECT_EQ(RowX(), -600 * 1.0f);
    // Dragged back past the start, the row stops at it.
    strip->transform().localScale = {1, 1, 1};
    Pointer(true, kCentre);
    Pointer(true, {kCentre.x + 900, kCentre.y});
    EXPECT_EQ(RowX(), 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ScrollStripTest, APressOutsideTheWindowOrUnderSomethingInFrontDoesNotDrag) {
    // Below the window.
    Pointer(true, {kCentre.x, kCentre.y + 150});
    Pointer(true, {kCentre.x - 300, kCentre.y + 150});
    Pointer(false, {kCentre.x - 300, kCentre.y + 150});
    EXPECT_EQ(RowX(), 0);
    EXPECT_EQ(bar->value(), 0);

    // Under a dialog drawn over the window.
    Put<Image>("Dialog", nullptr, {0, 0}, {600, 400});
    Pointer(true, kCentre);
    Pointer(true, {kCentre.x - 300, kCentre.y});
    EXPECT_EQ(RowX(), 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ScrollStripTest, AFlickCoastsOnAndSlowsToAStopWithinTheLimits) {
    Pointer(true, kCentre);
    for (int i = 1; i <= 4; ++i) Pointer(true, {kCentre.x - 40.0f * i, kCentre.y});
    Pointer(false, {kCentre.x - 160, kCentre.y});
    const float released = RowX();
    EXPECT_FLOAT_EQ(released, -160);
    EXPECT_TRUE(strip->moving());
    float last = released, lastStep = 1e9f;
    for (int i = 0; i < 180 && strip->moving(); ++i) {
        rt.Frame(kStep);
        const float moved = last - RowX();
        EXPECT_GE(moved, 0) << "it coasts the way it was flicked";
        EXPECT_LE(moved, lastStep + 1e-3f) << "and slows down";
        lastStep = moved;
        last = RowX();
    }
    EXPECT_FALSE(strip->moving());
    EXPECT_LT(RowX(), released - 100) << "a flick carries the row on";
    EXPECT_GE(RowX(), -1200);
    EXPECT_FLOAT_EQ(bar->value(), RowX() / -1200);
    // A slow drag let go stops where it is.
    bar->SetValue(0);
    rt.Frame(kStep);
    Pointer(true, kCentre);
    Pointer(true, {kCentre.x - 20, kCentre.y});
    Pointer(true, {kCentre.x - 20, kCentre.y});
    Pointer(false, {kCentre.x - 20, kCentre.y});
    EXPECT_FALSE(strip->moving());
    EXPECT_FLOAT_EQ(RowX(), -20);
}

TEST_F(ScrollStripTest, TheWheelAndTheKeysGlideTheRowByASteps) {
    strip->step = 200;
    const struct {
        float steps;
        float rowX;  // where the glide ends, from the row at 0
    } cases[] = {{1, -200}, {3, -600}, {-1, 0}, {100, -1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        bar->SetValue(0);
        rt.Frame(kStep);
        rt.input().AddScroll(c.steps);
        rt.Frame(kStep);
        if (c.rowX != 0) {
            EXPECT_TRUE(strip->moving());
        }
        for (int i = 0; i < 120 && strip->moving(); ++i) rt.Frame(kStep);
        EXPECT_FLOAT_EQ(RowX(), c.rowX);
        EXPECT_FLOAT_EQ(bar->value(), c.rowX / -1200);
    }
    // Behind a page in front the list does not scroll.
    bar->SetValue(0);
    rt.Frame(kStep);
    Image& page = Put<Image>("Page", nullptr, {0, 0}, kCanvasSize);
    page.gameObject().AddComponent<PageLayer>();
    rt.input().AddScroll(2);
    for (int i = 0; i < 30; ++i) rt.Frame(kStep);
    EXPECT_EQ(RowX(), 0);
}

TEST_F(ScrollStripTest, APressThatBecomesADragClicksNothing) {
    const struct {
        float dx;
        bool cancelled;
    } cases[] = {{5, false}, {-30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        bar->SetValue(0);
        rt.Frame(kStep);
        ui::BeginPress();
        Pointer(true, kCentre);
        Pointer(true, {kCentre.x + c.dx, kCentre.y});
        EXPECT_EQ(ui::ClickCancelled(), c.cancelled);
        Pointer(false, {kCentre.x + c.dx, kCentre.y});
    }
}

TEST(ScrollStripSetupTest, AContentWithoutAWidgetIsLogged) {
    Runtime rt{RuntimeConfig{}};
    test::ErrorCapture errors;
    ScrollStrip& strip = Put<ScrollStrip>("Window", nullptr, {0, 0}, {800, 200});
    strip.content = GameObject::Create("Bare", &strip.gameObject());
    rt.Frame(kStep);
    rt.Frame(kStep);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("content 'Bare' has no widget"), std::string::npos);
}

}  // namespace
}  // namespace dh
