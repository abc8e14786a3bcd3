// Bodies: falling and coming to rest, the kinematic switch, teleports, forces, compound bodies.
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace dh {
namespace {

using test::PhysicsTest;

class BodyTest : public PhysicsTest {};

// A terrain 20 m square, cells of 1 m, whose surface is flat at 1.25 m in the middle and slopes off
// to the edges, placed so that its grid starts 10 m left of and behind the origin.
GameObject* Hill() {
    GameObject* o = GameObject::Create("Hill");
    o->transform().localPosition = {-10, -0.25f, -10};
    auto& t = o->AddComponent<TerrainCollider>();
    t.columns = 21;
    t.rows = 21;
    t.cellSize = 1;
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c) {
            int edge = std::max(std::abs(c - 10), std::abs(r - 10));
            t.heights.push_back(edge <= 4 ? 1.5f : 1.5f - 0.3f * static_cast<float>(edge - 4));
        }
    return o;
}

TEST_F(BodyTest, FallsAndComesToRestOnStaticGround) {
    struct Row {
        const char* name;
        bool terrain;
        bool sphere;
        float restHeight;  // of the body's centre
    };
    for (const Row& row :
         {Row{"crate on a box", false, false, 0.5f}, Row{"crate on a terrain", true, false, 1.75f},
          Row{"ball on a terrain", true, true, 1.75f}}) {
        SCOPED_TRACE(row.name);
        Runtime local(test::PhysicsConfig());
        GameObject* ground = row.terrain ? Hill() : Ground();
        GameObject* o = GameObject::Create("Body");
        o->transform().localPosition = {0.3f, 4, -0.2f};
        if (row.sphere) {
            o->AddComponent<SphereCollider>().radius = 0.5f;
        } else {
            o->AddComponent<BoxCollider>();
        }
        auto& rb = o->AddComponent<Rigidbody>();
        rb.mass = 20;
        rb.angularDrag = 0.3f;  // a ball on a flat top would roll on for ever
        local.Frame(0.02);
        EXPECT_LT(rb.velocity().y, 0) << "it falls";
        for (int i = 0; i < 250; ++i) local.Frame(0.02);
        Vec3 p = o->transform().position();
        EXPECT_NEAR(p.y, row.restHeight, 0.03f);
        EXPECT_NEAR(p.x, 0.3f, 0.05f) << "dropped flat, it lands where it fell";
        EXPECT_LT(Length(rb.velocity()), 0.01f);
        EXPECT_TRUE(rb.IsSleeping());
        (void)ground;
    }
}

TEST_F(BodyTest, KinematicStopsTheBodyWhereItIsAndReleasesIt) {
    Ground();
    Rigidbody& crate = Crate("Crate", {0, 10, 0});
    crate.SetVelocity({4, 0, 0});
    Seconds(0.5f);
    crate.SetKinematic(true);
    EXPECT_EQ(crate.velocity(), Vec3{}) << "stopped at once";
    const Vec3 held = crate.transform().position();
    Seconds(1);
    EXPECT_EQ(crate.transform().position(), held) << "it hangs where it was stopped";
    EXPECT_EQ(crate.velocity(), Vec3{});

    // Kinematic, it follows its transform.
    crate.MovePosition(held + Vec3{0, 1, 0});
    Steps(3);
    EXPECT_EQ(crate.transform().position(), (held + Vec3{0, 1, 0}));

    crate.SetKinematic(false);
    EXPECT_EQ(crate.velocity(), Vec3{}) << "released at rest";
    Steps(1);
    EXPECT_NEAR(crate.velocity().x, 0, 1e-5f) << "its old speed does not come back";
    Seconds(0.5f);
    EXPECT_LT(crate.transform().position().y, held.y) << "it falls again";
}

TEST_F(BodyTest, SetPoseTeleportsAtRestAndAHandMovedTransformKeepsTheVelocity) {
    Rigidbody& crate = Crate("Crate", {0, 10, 0});
    crate.useGravity = false;
    crate.SetVelocity({0, 0, 3});
    Seconds(0.2f);
    crate.SetPose({5, 20, 5}, Quat::Euler(0, 90, 0));
    EXPECT_EQ(crate.transform().position(), (Vec3{5, 20, 5}));
    EXPECT_EQ(crate.velocity(), Vec3{});
    Seconds(0.2f);
    EXPECT_NEAR(Distance(crate.transform().position(), {5, 20, 5}), 0, 1e-4f);

    crate.SetVelocity({0, 0, 3});
    Steps(1);
    crate.transform().localPosition = {-5, 20, 0};
    Seconds(1);
    Vec3 p = crate.transform().position();
    EXPECT_NEAR(p.x, -5, 1e-3f);
    EXPECT_NEAR(p.z, 3, 0.05f) << "moved by hand, it went on at 3 m/s from its new place";
}

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRule) {
    // A 2 kg body in free space, pushed once with 4 units before its first step.
    struct Row {
        ForceMode mode;
        float dv;  // after one 0.02 s step
    };
    for (Row row : {Row{ForceMode::Force, 4 / 2.0f * 0.02f}, Row{ForceMode::Impulse, 4 / 2.0f},
                    Row{ForceMode::VelocityChange, 4}, Row{ForceMode::Acceleration, 4 * 0.02f}}) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        Runtime local(test::PhysicsConfig());
        Rigidbody& rb = Crate("Crate", {0, 0, 0}, 1, 2);
        rb.useGravity = false;
        rb.angularDrag = 0;
        rb.AddForce({4, 0, 0}, row.mode);  // the body is not in the world yet: it waits
        local.Frame(0.02);
        EXPECT_NEAR(rb.velocity().x, row.dv, 1e-4f);
        // Once more, now that it is in the world.
        rb.AddForce({4, 0, 0}, row.mode);
        local.Frame(0.02);
        EXPECT_NEAR(rb.velocity().x, 2 * row.dv, 1e-4f);
    }
}

TEST_F(BodyTest, ChildCollidersAreOneBodyAroundItsCentreOfMass) {
    Ground();
    // A dumbbell: two heavy ends on child objects; the root has no collider of its own.
    GameObject* bell = GameObject::Create("Dumbbell");
    bell->transform().localPosition = {0, 3, 0};
    for (float x : {-1.5f, 1.5f}) {
        GameObject* end = GameObject::Create(x < 0 ? "Left" : "Right", bell);
        end->transform().localPosition = {x, 0, 0};
        end->AddComponent<SphereCollider>().radius = 0.4f;
    }
    auto& bar = GameObject::Create("Bar", bell)->AddComponent<CapsuleCollider>();
    bar.radius = 0.1f;
    bar.height = 3;
    bar.direction = 0;
    auto& rb = bell->AddComponent<Rigidbody>();
    rb.mass = 40;
    Seconds(3);
    Vec3 p = bell->transform().position();
    EXPECT_NEAR(p.y, 0.4f, 0.03f) << "it rests on both ends";
    EXPECT_NEAR(bell->transform().up().y, 1, 1e-3f) << "level: the ends weigh the same";
    EXPECT_EQ(bell->FindChild("Left")->GetComponent<Collider>()->attachedRigidbody(), &rb);

    // Moving the centre of mass under one end tips it over that way when it is lifted and dropped.
    rb.centerOfMass = {1.5f, 0, 0};
    rb.SetPose({0, 2, 0}, Quat::Identity());
    Seconds(3);
    EXPECT_LT(bell->FindChild("Right")->transform().position().y,
              bell->FindChild("Left")->transform().position().y);
}

}  // namespace
}  // namespace dh
