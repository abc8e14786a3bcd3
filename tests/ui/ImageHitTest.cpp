// The alpha hit test of images: a pointer hits where the picture is solid enough, the rectangle
// when the test is off or the texture cannot be read, and a shaped button is pressed only where it
// is drawn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Raycast.h"
#include "tests/ui/UiTestSupport.h"

namespace dh {
namespace {

using test::Put;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// 8 × 4 pixels: the left half opaque, the right half transparent.
std::shared_ptr<Texture> HalfSolid(bool readable) {
    auto t = std::make_shared<Texture>();
    t->name = "half_solid";
    t->width = 8;
    t->height = 4;
    t->readable = readable;
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            std::uint8_t a = x < 4 ? 255 : 0;
            t->rgba().insert(t->rgba().end(), {255, 255, 255, a});
        }
    return t;
}

class ImageHitTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{}};
};

// The image is 200 × 100 at the canvas centre: x 860 … 1060, y 490 … 590.
TEST_F(ImageHitTest, APointerHitsWhereThePictureIsAtLeastAsOpaqueAsTheThreshold) {
    Image& image = Put<Image>("Shape", nullptr, {0, 0}, {200, 100});
    image.texture = HalfSolid(true);
    struct Case {
        Vec2 pointer;
        float threshold;
        bool hit;
    };
    const Case cases[] = {
        {{910, 540}, 0.5f, true},    // a quarter in: solid
        {{1010, 540}, 0.5f, false},  // three quarters in: clear
        {{1010, 540}, 0.0f, true},   // the test off: the whole rectangle
        {{1070, 540}, 0.0f, false},  // outside the rectangle
        {{910, 600}, 0.5f, false},   // above it, over the solid half's column
        // Near the edge between the halves the picture is sampled between pixels: alpha 0.7 here.
        {{955, 540}, 0.6f, true},
        {{955, 540}, 0.8f, false},
    };
    for (const Case& c : cases) {
        image.alphaHitTestMinimumThreshold = c.threshold;
        EXPECT_EQ(image.HitTest(c.pointer), c.hit) << c.pointer.x << "," << c.pointer.y << " at " << c.threshold;
    }
}

TEST_F(ImageHitTest, AnUnreadableTextureFallsBackToTheRectangleAndSaysSoOnce) {
    test::ErrorCapture errors;
    Image& image = Put<Image>("Locked", nullptr, {0, 0}, {200, 100});
    image.texture = HalfSolid(false);
    image.alphaHitTestMinimumThreshold = 0.5f;
    EXPECT_TRUE(image.HitTest({1010, 540}));
    EXPECT_TRUE(image.HitTest({910, 540}));
    EXPECT_FALSE(image.HitTest({1070, 540}));
    EXPECT_TRUE(image.HitTest({1010, 500}));
    ASSERT_THAT(errors.lines, SizeIs(1));
    EXPECT_THAT(errors.lines[0], HasSubstr("'Locked'"));
    EXPECT_THAT(errors.lines[0], HasSubstr("'half_solid' is not"));
}

TEST_F(ImageHitTest, AShapedButtonIsHitOnlyWhereItsPictureIs) {
    Put<Button>("Behind", nullptr, {0, 0}, {600, 300});
    Image& shape = Put<Image>("Shaped", nullptr, {0, 0}, {200, 100});
    shape.texture = HalfSolid(true);
    shape.alphaHitTestMinimumThreshold = 0.5f;
    shape.gameObject().AddComponent<Button>().Widget::size = {200, 100};

    GameObject* solid = ui::Raycast({910, 540});
    GameObject* clear = ui::Raycast({1010, 540});
    ASSERT_TRUE(solid && clear);
    EXPECT_EQ(solid->name, "Shaped");
    EXPECT_EQ(clear->name, "Behind");  // the press falls through the clear part
}

}  // namespace
}  // namespace dh
