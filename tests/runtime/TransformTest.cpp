// World poses through a chain of parents: reading or setting position and rotation together gives
// exactly what reading or setting them one after the other gives.
#include <gtest/gtest.h>

#include "tests/runtime/RuntimeTestSupport.h"

namespace dh {
namespace {

class TransformTest : public test::RuntimeTest {};

void ExpectSame(Vec3 a, Vec3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}
void ExpectSame(Quat a, Quat b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}

TEST_F(TransformTest, PositionAndRotationTogetherAreTheSameAsOneByOne) {
    Runtime rt(RuntimeConfig{});
    // A top-level object, and one under two turned, moved and unevenly scaled parents.
    GameObject* top = GameObject::Create("Top");
    GameObject* outer = GameObject::Create("Outer");
    GameObject* inner = GameObject::Create("Inner", outer);
    GameObject* leaf = GameObject::Create("Leaf", inner);
    outer->transform().localPosition = {3.5f, -1.25f, 7};
    outer->transform().localRotation = Quat::Euler({10, 35, -20});
    outer->transform().localScale = {2, 0.5f, 1.5f};
    inner->transform().localPosition = {-0.3f, 2.2f, 0.7f};
    inner->transform().localRotation = Quat::Euler({-45, 100, 5});
    inner->transform().localScale = {0.75f, 3, 1};
    const Vec3 where{12.3f, -4.5f, 0.01f};
    const Quat facing = Quat::Euler({33, -71, 190});
    for (GameObject* o : {top, leaf}) {
        SCOPED_TRACE(o->name);
        Transform& t = o->transform();
        t.localPosition = {0.4f, -0.9f, 2.5f};
        t.localRotation = Quat::Euler({5, 15, 25});
        Vec3 p;
        Quat q;
        t.GetPositionAndRotation(p, q);
        ExpectSame(p, t.position());
        ExpectSame(q, t.rotation());

        t.SetPosition(where);
        t.SetRotation(facing);
        const Vec3 oneByOneP = t.localPosition;
        const Quat oneByOneQ = t.localRotation;
        t.localPosition = {};
        t.localRotation = Quat{};
        t.SetPositionAndRotation(where, facing);
        ExpectSame(t.localPosition, oneByOneP);
        ExpectSame(t.localRotation, oneByOneQ);
    }
}

}  // namespace
}  // namespace dh
