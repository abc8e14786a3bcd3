// Ray casts: what they hit, where, through which layers, and on the terrain's surface.
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace dh {
namespace {

// Casts rays at a small scene of known shapes and compares the object, distance, point and normal
// with values worked out by hand, then casts onto a terrain and compares with the height it
// reports itself. The first test runs a table of rays that differ in layer mask, trigger setting
// and reach over one scene, so a row depends on where the other shapes stand. The second needs no
// table, as TerrainCollider supplies the expected height.
class QueryTest : public test::PhysicsTest {};

TEST_F(QueryTest, ARayHitsTheNearestColliderItMayHit) {
    Ground();
    Rigidbody& crate = Crate("Crate", {0, 3, 0}, 2);
    crate.useGravity = false;
    // A second collider of the crate's body, on a child object above it, on layer 4.
    GameObject* lid = GameObject::Create("Lid", &crate.gameObject());
    // The crate spans y from 2 to 4, so the lid lies on it from 4 to 4.5. A ray from y = 20 meets
    // the lid after 15.5 m, or the crate after 16 m once layer 4 is masked out.
    lid->transform().localPosition = {0, 1.25f, 0};
    auto& lidBox = lid->AddComponent<BoxCollider>();
    lidBox.size = {2, 0.5f, 2};
    lidBox.layer = 4;
    GameObject* zone = GameObject::Create("Zone");
    // The volume spans y from 7 to 9, above the lid. A downward ray meets it first, at 11 m, and
    // has to pass through it when triggers are ignored.
    zone->transform().localPosition = {0, 8, 0};
    auto& zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox.size = {4, 2, 4};
    zoneBox.isTrigger = true;
    // A static convex wedge, a mesh ramp and a capsule post beside it.
    GameObject* rock = GameObject::Create("Rock");
    rock->transform().localPosition = {10, 0, 0};
    // Half a metre from the middle the face is at 2 * (1 - 0.5) = 1 m, hence a distance of 9 from
    // y = 10. The face lies on 2x + y = 2, which gives the normal (2, 1, 0) / √5.
    rock->AddComponent<ConvexCollider>().points = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 2, 0}};
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform().localPosition = {-10, 0, 0};
    auto& mesh = ramp->AddComponent<MeshCollider>();
    mesh.vertices = {{-2, 0, -2}, {2, 0, -2}, {-2, 2, 2}, {2, 2, 2}};
    // The winding makes the cross product of both triangles' edges point up and towards -Z, as the
    // expected normal does. The ray at the ramp's centre lands on the diagonal they share, so a
    // gap between them would show as a miss.
    mesh.indices = {0, 2, 1, 1, 2, 3};
    GameObject* post = GameObject::Create("Post");
    post->transform().localPosition = {0, 0, 10};
    auto& capsule = post->AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 4;

    struct Row {
        const char* name;
        Vec3 origin, direction;
        std::uint32_t mask;
        TriggerQuery triggers;
        const char* hit;  // null: nothing
        float distance;
        Vec3 normal;
    };
    const std::uint32_t notLid = ~(1u << 4);
    const Row rows[] = {
        {"down onto the lid",
         {0, 20, 0},
         {0, -1, 0},
         Physics::kAllLayers,
         TriggerQuery::Ignore,
         "Lid",
         20 - 4.5f,
         {0, 1, 0}},
        {"a trigger when asked",
         {0, 20, 0},
         {0, -1, 0},
         Physics::kAllLayers,
         TriggerQuery::Hit,
         "Zone",
         11,
         {0, 1, 0}},
        {"past the lid's layer",
         {0, 20, 0},
         {0, -1, 0},
         notLid,
         TriggerQuery::Ignore,
         "Crate",
         20 - 4,
         {0, 1, 0}},
        {"sideways into the crate",
         {-5, 3, 0},
         {1, 0, 0},
         Physics::kAllLayers,
         TriggerQuery::Ignore,
         "Crate",
         4,
         {-1, 0, 0}},
        {"onto the wedge's face",
         {10.5f, 10, 0},
         {0, -1, 0},
         Physics::kAllLayers,
         TriggerQuery::Ignore,
         "Rock",
         9,
         {0.894f, 0.447f, 0}},
        {"onto the ramp",
         {-10, 10, 0},
         {0, -1, 0},
         Physics::kAllLayers,
         TriggerQuery::Ignore,
         "Ramp",
         9,
         {0, 0.894f, -0.447f}},
        {"into the post",
         {0, 1, 5},
         {0, 0, 1},
         Physics::kAllLayers,
         TriggerQuery::Ignore,
         "Post",
         4.5f,
         {0, 0, -1}},
        {"too short", {0, 20, 0}, {0, -1, 0}, Physics::kAllLayers, TriggerQuery::Ignore, nullptr, 0, {}},
        {"into the sky", {5, 1, 0}, {0, 1, 0}, notLid, TriggerQuery::Ignore, nullptr, 0, {}},
    };
    // No frame runs before these casts, so the queries must find the colliders as they were just
    // placed.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RaycastHit hit;
        // Rows that hit get 50 m. Of the two misses, the one from y = 20 gets 5 m and stops at y =
        // 15, above everything; the one into the sky starts at y = 1 and misses even with 50.
        const float reach = row.hit ? 50 : (row.origin.y > 10 ? 5 : 50);
        bool any = Physics::Raycast(row.origin, row.direction, reach, hit, row.mask, row.triggers);
        ASSERT_EQ(any, row.hit != nullptr);
        if (!row.hit) continue;
        EXPECT_EQ(hit.gameObject()->name, row.hit);
        EXPECT_NEAR(hit.distance, row.distance, 0.05f);
        EXPECT_NEAR(Distance(hit.point, row.origin + row.direction * hit.distance), 0, 1e-3f);
        // Both normals have unit length, so the dot product is the cosine of the angle between
        // them; 1e-3 allows about 2.5 degrees.
        EXPECT_NEAR(Dot(hit.normal, row.normal), 1, 1e-3f);
    }
    RaycastHit hit;
    // Uses the default mask and trigger setting: the ray must pass the zone and stop at the lid,
    // whose body is on the parent.
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, 50, hit));
    EXPECT_EQ(hit.rigidbody, &crate) << "the lid is a collider of the crate's body";
    // Far from the other shapes, this ray meets just the ground, which has no body.
    ASSERT_TRUE(Physics::Raycast({30, 5, 30}, {0, -1, 0}, 50, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(QueryTest, TheTerrainIsWhereItsHeightsSayItIs) {
    GameObject* o = GameObject::Create("Terrain");
    o->transform().localPosition = {-20, -3, 10};
    auto& t = o->AddComponent<TerrainCollider>();
    t.columns = 9;
    t.rows = 7;
    t.cellSize = 2.5f;
    // Heights are stored row by row, with the column changing fastest. A wave along X and a
    // parabola along Z make swapped axes show up. The grid spans 8 * 2.5 = 20 m by 6 * 2.5 = 15 m.
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c)
            t.heights.push_back(std::sin(0.7f * static_cast<float>(c)) * 2 +
                                0.3f * static_cast<float>(r * r));
    Steps(1);
    // Covers the corner at the origin, points inside cells, one just short of the far corner, and
    // one exactly on a grid point, column 3 and row 2.
    for (Vec3 local : {Vec3{0, 0, 0}, Vec3{3.1f, 0, 1.2f}, Vec3{12.4f, 0, 9.9f}, Vec3{19.9f, 0, 14.9f},
                       Vec3{7.5f, 0, 5}}) {
        SCOPED_TRACE(local.x);
        // The ray starts at y = 47. The highest ground is below 2 + 0.3 * 36 - 3 = 9.8, so it
        // begins above the surface everywhere and 100 m reaches well below it.
        Vec3 above = o->transform().TransformPoint(local) + Vec3{0, 50, 0};
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, 100, hit));
        EXPECT_EQ(hit.collider, &t);
        // HeightAt takes and returns local values, so the object's own height of -3 is added to
        // compare with the world point.
        EXPECT_NEAR(hit.point.y, -3 + t.HeightAt(local.x, local.z), 1e-3f);
    }
}

}  // namespace
}  // namespace dh
