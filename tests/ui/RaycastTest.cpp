// Finding the front-most widget under a pointer: later siblings over earlier ones, children over
// their parents, later top-level objects and kept objects over the scene's, and what does not count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/Raycast.h"
#include "tests/ui/UiTestSupport.h"

namespace dh {
namespace {

using test::Put;

// A page with overlapping buttons, around the canvas centre (960, 540):
//   A     400 × 200 at the centre         x 760 … 1160
//   A/C   100 × 100, 100 right of A's     x 1010 … 1110 (a child of A)
//   B     400 × 200, 150 right            x 910 … 1310  (made after A: drawn over A and C)
void BuildPage() {
    GameObject* page = GameObject::Create("Page");
    Button& a = Put<Button>("A", page, {0, 0}, {400, 200});
    Put<Button>("C", &a.gameObject(), {100, 0}, {100, 100});
    Put<Button>("B", page, {150, 0}, {400, 200});
}

class RaycastTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeConfig{{{"Menu", BuildPage}}}};
    void SetUp() override { ASSERT_TRUE(rt.LoadSceneNow("Menu")); }

    static std::string HitName(Vec2 p) {
        GameObject* o = ui::Raycast(p);
        return o ? o->name : "nothing";
    }
};

TEST_F(RaycastTest, TheFrontMostOfOverlappingWidgetsIsHit) {
    EXPECT_EQ(HitName({800, 540}), "A");        // A alone
    EXPECT_EQ(HitName({950, 540}), "B");        // A and B: the later sibling
    EXPECT_EQ(HitName({1060, 540}), "B");       // A, its child C and B: B is drawn after A's whole tree
    EXPECT_EQ(HitName({1250, 540}), "B");       // B alone
    EXPECT_EQ(HitName({1400, 540}), "nothing");
    EXPECT_EQ(HitName({800, 700}), "nothing");
}

TEST_F(RaycastTest, HiddenDisabledAndNonTargetWidgetsLetThePointerThrough) {
    GameObject* b = GameObject::Find("B");
    ASSERT_NE(b, nullptr);
    Button& bb = *b->GetComponent<Button>();
    struct Case {
        const char* name;
        std::function<void(bool)> hideB;  // true hides, false puts back
    };
    const Case cases[] = {
        {"inactive", [&](bool hide) { b->SetActive(!hide); }},
        {"disabled", [&](bool hide) { bb.SetEnabled(!hide); }},
        {"not a raycast target", [&](bool hide) { bb.raycastTarget = !hide; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hideB(true);
        EXPECT_EQ(HitName({1060, 540}), "C");  // the child is in front of its parent
        EXPECT_EQ(HitName({1250, 540}), "nothing");
        c.hideB(false);
        EXPECT_EQ(HitName({1060, 540}), "B");
    }
    // A parent that goes inactive takes its children out with it.
    GameObject::Find("A")->SetActive(false);
    b->SetActive(false);
    EXPECT_EQ(HitName({1060, 540}), "nothing");
}

TEST_F(RaycastTest, LaterTopLevelObjectsAndKeptObjectsAreInFront) {
    Put<Button>("Dialog", nullptr, {0, 0}, {300, 300});
    EXPECT_EQ(HitName({1060, 540}), "Dialog");
    // Kept across loads, a banner made before the next scene is still drawn over it.
    Put<Button>("Banner", nullptr, {0, 0}, {1920, 100});
    KeepAcrossLoads(GameObject::Find("Banner"));
    ASSERT_TRUE(rt.LoadSceneNow("Menu"));
    EXPECT_EQ(HitName({960, 540}), "Banner");
    EXPECT_EQ(HitName({800, 620}), "A");
}

}  // namespace
}  // namespace dh
