// Mesh builders: closed shapes are watertight and face out with the volume they should have,
// terrain follows its height function, roads keep their width and face up, and Merge keeps each
// part where it was put, in its colour and its slot.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "RenderTestSupport.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/Primitives.h"

namespace dh::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct ClosedCase {
    const char* name;
    Mesh mesh;
    double volume;  // of the ideal shape
    double tolerance;  // share: a faceted round shape holds a little less than the ideal one
    Vec3 min, max;
};

TEST(Primitives, ClosedShapesAreWatertightFaceOutAndFillTheirBounds) {
    const float r = 0.5f, h = 2.0f;
    std::vector<ClosedCase> cases;
    cases.push_back({"box", Primitives::Box({2, 3, 4}), 24.0, 1e-6, {-1, -1.5f, -2}, {1, 1.5f, 2}});
    cases.push_back({"sphere", Primitives::Sphere(1.5f, 32, 24), 4.0 / 3.0 * kPi * 3.375, 0.03, {-1.5f, -1.5f, -1.5f},
                     {1.5f, 1.5f, 1.5f}});
    cases.push_back({"cylinder", Primitives::Cylinder(r, h, 48), kPi * r * r * h, 0.01, {-r, -1, -r}, {r, 1, r}});
    cases.push_back({"cone", Primitives::Cone(r, h, 48), kPi * r * r * h / 3, 0.01, {-r, -1, -r}, {r, 1, r}});
    cases.push_back({"frustum", Primitives::Frustum(1, 0.5f, 1, 48), kPi * 1 * (1 + 0.5 + 0.25) / 3, 0.01,
                     {-1, -0.5f, -1}, {1, 0.5f, 1}});
    cases.push_back({"capsule", Primitives::Capsule(r, 3, 32, 8), kPi * r * r * (3 - 2 * r) + 4.0 / 3.0 * kPi * r * r * r,
                     0.02, {-r, -1.5f, -r}, {r, 1.5f, r}});
    cases.push_back({"capsule as sphere", Primitives::Capsule(1, 1, 32, 8), 4.0 / 3.0 * kPi, 0.03, {-1, -1, -1}, {1, 1, 1}});
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = c.mesh;
        ASSERT_GT(m.triangleCount(), 0u);
        EXPECT_EQ(m.Validate(), "");
        EXPECT_EQ(WatertightProblem(m), "");
        const double v = SignedVolume(m);
        EXPECT_GT(v, 0) << "triangles face inwards";
        EXPECT_NEAR(v, c.volume, c.volume * c.tolerance + 1e-4);
        ExpectNear(m.bounds.min, c.min, 1e-4f, "bounds min");
        ExpectNear(m.bounds.max, c.max, 1e-4f, "bounds max");
        for (std::size_t t = 0; t < m.triangleCount(); ++t) {
            const Vec3 f = FaceNormal(m, t);
            ASSERT_GT(Length(f), 1e-7f) << "degenerate triangle " << t;
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(Dot(Normalized(f), m.normals[m.indices[t * 3 + static_cast<std::size_t>(k)]]), 0.05f)
                    << "vertex normal against its face, triangle " << t;
        }
    }
}

TEST(Primitives, SmoothNormalsPointAwayFromTheCentre) {
    const Mesh s = Primitives::Sphere(2, 12, 8);
    for (std::size_t i = 0; i < s.vertexCount(); ++i) ExpectNear(s.normals[i], s.positions[i] / 2, 1e-4f);
    const Mesh c = Primitives::Cylinder(1, 2, 12, false);
    for (std::size_t i = 0; i < c.vertexCount(); ++i)
        ExpectNear(c.normals[i], Normalized({c.positions[i].x, 0, c.positions[i].z}), 1e-4f);
}

TEST(Primitives, BoxFacesShowTheirTextureUpright) {
    // On every side face the texture's v grows with height, and u runs to the right as seen from
    // outside: a truck's lettering reads the right way round on both flanks.
    const Mesh b = Primitives::Box({2, 2, 2});
    for (std::size_t t = 0; t < b.triangleCount(); t += 2) {
        const Vec3 n = b.normals[b.indices[t * 3]];
        if (std::fabs(n.y) > 0.5f) continue;
        const Vec3 right = Cross(n, {0, 1, 0});  // of a viewer outside, looking along −n
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = b.indices[t * 3 + static_cast<std::size_t>(k)];
            EXPECT_NEAR(b.uvs[v].y, (b.positions[v].y + 1) / 2, 1e-5f);
            EXPECT_NEAR(b.uvs[v].x, (Dot(b.positions[v], right) + 1) / 2, 1e-5f);
        }
    }
}

TEST(Primitives, HeightfieldFollowsItsFunctionWithItsSlopeAsNormals) {
    // A tilted plane has one exact normal; a hill's normals follow its analytic slope.
    const auto tilt = [](float x, float z) { return 0.5f * x + 0.25f * z + 3; };
    const Mesh flat = Primitives::Heightfield({10, 20}, 5, 10, tilt);
    EXPECT_EQ(flat.Validate(), "");
    EXPECT_EQ(flat.vertexCount(), 6u * 11u);
    EXPECT_EQ(flat.triangleCount(), 2u * 5u * 10u);
    for (std::size_t i = 0; i < flat.vertexCount(); ++i) {
        const Vec3 p = flat.positions[i];
        EXPECT_NEAR(p.y, tilt(p.x, p.z), 1e-4f);
        ExpectNear(flat.normals[i], Normalized({-0.5f, 1, -0.25f}), 1e-4f);
    }
    ExpectNear(flat.bounds.min, {-5, tilt(-5, -10), -10}, 1e-4f);
    ExpectNear(flat.bounds.max, {5, tilt(5, 10), 10}, 1e-4f);
    for (std::size_t t = 0; t < flat.triangleCount(); ++t) EXPECT_GT(FaceNormal(flat, t).y, 0) << "faces down";

    const auto hill = [](float x, float z) { return 4 * std::exp(-(x * x + z * z) / 50); };
    const Mesh m = Primitives::Heightfield({40, 40}, 40, 40, hill, {8, 8});
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
        const Vec3 p = m.positions[i];
        const float k = -2 * hill(p.x, p.z) / 50;  // d(hill)/dx = k·x
        ExpectNear(m.normals[i], Normalized({-k * p.x, 1, -k * p.z}), 2e-3f);
    }
    EXPECT_NEAR(m.uvs.back().x, 8, 1e-5f);  // texture repeated across the terrain
}

TEST(Primitives, HeightfieldTilesAreTheWholeGridCutUpToTheBit) {
    // Tiles that are drawn apart must meet without cracks: each tile's corners are the whole grid's,
    // bit for bit (positions, normals, texture), and together they hold every cell once.
    const auto hill = [](float x, float z) { return 3 * std::sin(x * 0.37f) * std::cos(z * 0.21f) + 0.1f * x; };
    const Vec2 size{37, 23};
    const int cx = 11, cz = 7;
    const Mesh whole = Primitives::Heightfield(size, cx, cz, hill, {3, 2});
    std::size_t triangles = 0;
    for (const Primitives::CellRange cells : {Primitives::CellRange{0, 0, 4, 3}, Primitives::CellRange{4, 0, 11, 3},
                                              Primitives::CellRange{0, 3, 4, 7}, Primitives::CellRange{4, 3, 11, 7}}) {
        const Mesh tile = Primitives::HeightfieldTile(size, cx, cz, hill, {3, 2}, cells);
        ASSERT_EQ(tile.Validate(), "");
        const int across = cells.endX - cells.firstX + 1;
        ASSERT_EQ(tile.vertexCount(), static_cast<std::size_t>(across * (cells.endZ - cells.firstZ + 1)));
        for (std::size_t v = 0; v < tile.vertexCount(); ++v) {
            const int i = cells.firstX + static_cast<int>(v) % across, j = cells.firstZ + static_cast<int>(v) / across;
            const std::size_t w = static_cast<std::size_t>(j * (cx + 1) + i);
            EXPECT_TRUE(tile.positions[v] == whole.positions[w] && tile.normals[v] == whole.normals[w] &&
                        tile.uvs[v] == whole.uvs[w])
                << "corner " << i << "," << j << " differs from the whole grid's";
        }
        triangles += tile.triangleCount();
    }
    EXPECT_EQ(triangles, whole.triangleCount());
}

TEST(Primitives, RoadKeepsItsWidthRunsThroughItsWaypointsAndHasOutwardWalls) {
    const std::vector<Vec3> route{{0, 0, 0}, {0, 1, 40}, {30, 2, 70}, {60, 0, 70}};
    Primitives::RoadOptions o;
    o.width = 8;
    o.samplesPerSegment = 6;
    o.wallHeight = 1;
    o.vPerMeter = 0.1f;
    const Mesh road = Primitives::RoadStrip(route, o);
    ASSERT_EQ(road.Validate(), "");
    ASSERT_EQ(road.submeshCount(), 2);

    const auto line = Primitives::RoadCentreLine(route, 6);
    ASSERT_EQ(line.size(), 3u * 6u + 1u);
    for (std::size_t w = 0; w < route.size(); ++w) ExpectNear(line[w * 6], route[w], 1e-4f, "centre line at a waypoint");

    // The surface: a left and a right vertex per sample, `width` apart, level across, facing up,
    // its texture running on with the distance travelled.
    const SubMesh surface = road.submesh(0);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Vec3 l = road.positions[i * 2], r = road.positions[i * 2 + 1];
        EXPECT_NEAR(Distance(l, r), 8, 1e-3f);
        EXPECT_NEAR(l.y, r.y, 1e-4f);
        ExpectNear((l + r) * 0.5f, line[i], 1e-3f);
        EXPECT_EQ(road.uvs[i * 2].x, 0);
        EXPECT_EQ(road.uvs[i * 2 + 1].x, 1);
        if (i > 0) {
            EXPECT_GT(road.uvs[i * 2].y, road.uvs[i * 2 - 2].y);
        }
    }
    for (std::uint32_t t = surface.indexStart / 3; t < (surface.indexStart + surface.indexCount) / 3; ++t)
        EXPECT_GT(Normalized(FaceNormal(road, t)).y, 0.9f);

    // The walls: every face agrees with its vertex normals; the inner faces look at the road.
    const SubMesh walls = road.submesh(1);
    int inner = 0;
    for (std::uint32_t t = walls.indexStart / 3; t < (walls.indexStart + walls.indexCount) / 3; ++t) {
        const Vec3 f = Normalized(FaceNormal(road, t));
        const std::uint32_t v = road.indices[t * 3];
        EXPECT_GT(Dot(f, road.normals[v]), 0.99f);
        if (std::fabs(f.y) > 0.5f) continue;  // the top
        // The nearest centre-line sample tells which side of the road the face is on.
        std::size_t near = 0;
        for (std::size_t i = 1; i < line.size(); ++i)
            if (Distance(line[i], road.positions[v]) < Distance(line[near], road.positions[v])) near = i;
        const Vec3 toRoad = Normalized(Vec3{line[near].x - road.positions[v].x, 0, line[near].z - road.positions[v].z});
        const float d = Distance(Vec3{line[near].x, 0, line[near].z}, Vec3{road.positions[v].x, 0, road.positions[v].z});
        if (d < 4.2f) {  // the inner face stands at the edge of the road
            EXPECT_GT(Dot(f, toRoad), 0.9f);
            ++inner;
        } else {
            EXPECT_LT(Dot(f, toRoad), -0.9f);
        }
    }
    EXPECT_GT(inner, 0);
    EXPECT_NEAR(road.bounds.max.y - 2, 1, 0.05f);  // the wall rises a metre over the highest point

    ErrorCapture errors;
    const Mesh none = Primitives::RoadStrip({{1, 0, 1}, {1, 0, 1}});
    EXPECT_EQ(none.vertexCount(), 0u);
    EXPECT_TRUE(errors.Saw("two distinct waypoints"));
}

TEST(Merge, KeepsEachPartInPlaceInItsColourAndSlot) {
    const Color red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    const Mesh body = Primitives::Box({2, 1, 4});
    const Mesh wheel = Primitives::Cylinder(0.5f, 0.3f, 12);
    const Mesh truck = Merge({MeshPart(body).At({0, 1, 0}).Tint(red),
                              MeshPart(wheel).At({1.2f, 0.5f, 1.5f}).Turn({0, 0, 90}).Tint(grey).Slot(1)},
                             "Truck");
    ASSERT_EQ(truck.Validate(), "");
    ASSERT_EQ(truck.vertexCount(), body.vertexCount() + wheel.vertexCount());
    ASSERT_EQ(truck.triangleCount(), body.triangleCount() + wheel.triangleCount());
    ASSERT_EQ(truck.colors.size(), truck.vertexCount());
    for (std::size_t i = 0; i < truck.vertexCount(); ++i) {
        const bool isBody = i < body.vertexCount();
        EXPECT_EQ(truck.colors[i], isBody ? red : grey);
        if (isBody) {
            ExpectNear(truck.positions[i], body.positions[i] + Vec3{0, 1, 0}, 1e-5f);
            ExpectNear(truck.normals[i], body.normals[i], 1e-5f);
        } else {
            // Turned a quarter about z: the wheel's axis lies along x.
            const Vec3 p = truck.positions[i] - Vec3{1.2f, 0.5f, 1.5f};
            EXPECT_LE(std::fabs(p.x), 0.15f + 1e-4f);
            EXPECT_LE(std::sqrt(p.y * p.y + p.z * p.z), 0.5f + 1e-4f);
        }
    }
    // Slot 0 draws the body, slot 1 the wheel.
    ASSERT_EQ(truck.submeshCount(), 2);
    EXPECT_EQ(truck.submesh(0).indexCount, body.indices.size());
    EXPECT_EQ(truck.submesh(1).indexCount, wheel.indices.size());
    for (std::uint32_t i = 0; i < truck.submesh(1).indexCount; ++i)
        EXPECT_GE(truck.indices[truck.submesh(1).indexStart + i], body.vertexCount());
    ExpectNear(truck.bounds.min, {-1, 0, -2}, 1e-4f);
    ExpectNear(truck.bounds.max, {1.35f, 1.5f, 2}, 1e-4f);
    EXPECT_EQ(WatertightProblem(truck), "");
}

TEST(Merge, ScalesNormalsCorrectlyKeepsMirroredPartsFacingOutAndSkipsFlatOnes) {
    // A sphere stretched to an ellipsoid: normals follow the stretched surface's gradient.
    const Mesh egg = Merge({MeshPart(Primitives::Sphere(1, 16, 12)).Scaled({2, 1, 1})});
    for (std::size_t i = 0; i < egg.vertexCount(); ++i) {
        const Vec3 p = egg.positions[i];
        ExpectNear(egg.normals[i], Normalized({p.x / 4, p.y, p.z}), 1e-4f);
    }
    EXPECT_FALSE(egg.colors.size());  // nothing tinted, nothing coloured

    const Mesh mirrored = Merge({MeshPart(Primitives::Box({1, 2, 3})).Scaled({-1, 1, 1})});
    EXPECT_NEAR(SignedVolume(mirrored), 6, 1e-4);
    EXPECT_EQ(WatertightProblem(mirrored), "");

    ErrorCapture errors;
    const Mesh flat = Merge({MeshPart(Primitives::Box({1, 1, 1})), MeshPart(Primitives::Box({1, 1, 1})).Scaled({1, 0, 1})});
    EXPECT_EQ(flat.vertexCount(), 24u);
    EXPECT_TRUE(errors.Saw("zero scale"));
}

TEST(Mesh, FlatShadingGivesEveryTriangleItsFaceNormal) {
    const Mesh smooth = Primitives::Sphere(1, 8, 6);
    const Mesh flat = smooth.FlatShaded();
    EXPECT_EQ(flat.Validate(), "");
    EXPECT_EQ(flat.triangleCount(), smooth.triangleCount());
    EXPECT_NEAR(SignedVolume(flat), SignedVolume(smooth), 1e-4);
    for (std::size_t t = 0; t < flat.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k)
            ExpectNear(flat.normals[flat.indices[t * 3 + static_cast<std::size_t>(k)]], Normalized(FaceNormal(flat, t)), 1e-5f);
}

TEST(Mesh, ValidateNamesWhatIsBroken) {
    Mesh m = Primitives::Box({1, 1, 1});
    m.indices[5] = 999;
    EXPECT_NE(m.Validate().find("out of range"), std::string::npos);
    m = Primitives::Box({1, 1, 1});
    m.normals[3] = {0, 2, 0};
    EXPECT_NE(m.Validate().find("length"), std::string::npos);
    m = Primitives::Box({1, 1, 1});
    m.positions[0] = {5, 5, 5};
    EXPECT_NE(m.Validate().find("outside the bounds"), std::string::npos);
    m = Primitives::Box({1, 1, 1});
    m.submeshes = {{0, 30}, {30, 9}};
    EXPECT_NE(m.Validate().find("submesh 1"), std::string::npos);
}

TEST(MeshLibrary, SceneryShapesAreWholeAndStandOnTheGround) {
    MeshLibrary::TreeStyle ts;
    ts.height = 7;
    const Mesh tree = MeshLibrary::LowPolyTree(ts);
    EXPECT_EQ(tree.Validate(), "");
    EXPECT_NEAR(tree.bounds.min.y, 0, 1e-4f);
    EXPECT_NEAR(tree.bounds.max.y, 7, 1e-4f);
    EXPECT_NEAR(tree.bounds.max.x, ts.crownRadius, 0.01f);
    EXPECT_EQ(tree.colors.size(), tree.vertexCount());
    EXPECT_EQ(tree.colors.front(), ts.trunk);  // the trunk comes first
    EXPECT_GT(tree.colors.back().g, tree.colors.back().r);  // leaves are green

    MeshLibrary::RockStyle rs;
    rs.radius = 3;
    rs.seed = 11;
    const Mesh rock = MeshLibrary::Rock(rs);
    EXPECT_EQ(rock.Validate(), "");
    EXPECT_EQ(WatertightProblem(rock), "");
    EXPECT_GT(SignedVolume(rock), 0);
    EXPECT_NEAR(rock.bounds.min.y, 0, 1e-4f);
    EXPECT_LE(rock.bounds.max.x, 3 * (1 + rs.roughness) + 1e-3f);
    EXPECT_GE(rock.bounds.max.x, 3 * (1 - rs.roughness));
    // Deterministic by seed, different across seeds.
    EXPECT_EQ(MeshLibrary::Rock(rs).positions, rock.positions);
    rs.seed = 12;
    EXPECT_NE(MeshLibrary::Rock(rs).positions, rock.positions);
}

}  // namespace
}  // namespace dh::test
