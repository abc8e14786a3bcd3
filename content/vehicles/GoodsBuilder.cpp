// Builds the ten loads of goods. A load is a table of items placed on the deck around the spawn
// point; each item is one loose body — crate, barrel, log, egg, can … — tagged "Goods" down to every
// collider, so whichever part of it touches the ground loses the level.
//
// Round things are low-poly prisms and ovoids: their collision hulls have the same flats as the
// drawn model, so a log lies still in gentle driving and rolls once it is shoved hard.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "content/vehicles/Fleet.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/runtime/GameObject.h"

namespace dh::content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The spawn point stands this high over the deck; items are laid out a hair above the deck so
// they settle without a drop.
constexpr float kSpawnHeight = 0.3f;
constexpr float kClearance = 0.01f;

enum class Kind {
    Crate,
    Barrel,
    Log,
    EggTray,
    Egg,
    MilkCan,
    HayBale,
    Pipe,
    FruitBox,
    GasBottle,
    BottleCage,
    BigCrate,
    DinoEgg
};

// One body of a load: where its bottom sits (x, height above the deck, z) and its turn about Y.
struct Item {
    Kind kind;
    Vec3 at;
    float yaw = 0;
    Color colour{1, 1, 1, 1};  // for kinds that come in colours
};

using Load = std::vector<Item>;

constexpr Color kRed{0.8f, 0.15f, 0.12f, 1}, kBlue{0.15f, 0.35f, 0.75f, 1}, kYellow{0.95f, 0.78f, 0.15f, 1},
    kGreen{0.2f, 0.55f, 0.25f, 1};

// Fits on the smallest bed (1.69 m × 2.12 m inside its rails) with room to spare.
const std::array<Load, kGoodsCount>& Loads() {
    // clang-format off
    static const std::array<Load, kGoodsCount> loads{{
        // 1: crates
        {{Kind::Crate, {-0.31f, 0, -0.31f}}, {Kind::Crate, {0.31f, 0, -0.31f}, 90},
         {Kind::Crate, {-0.31f, 0, 0.31f}, 90}, {Kind::Crate, {0.31f, 0, 0.31f}}},
        // 2: barrels
        {{Kind::Barrel, {-0.31f, 0, -0.31f}, 0, kBlue}, {Kind::Barrel, {0.31f, 0, -0.31f}, 40, kRed},
         {Kind::Barrel, {-0.31f, 0, 0.31f}, 80, kRed}, {Kind::Barrel, {0.31f, 0, 0.31f}, 120, kBlue}},
        // 3: logs
        {{Kind::Log, {-0.4f, 0, 0}}, {Kind::Log, {0, 0, 0.06f}, 0, {0.92f, 0.92f, 0.92f, 1}},
         {Kind::Log, {0.4f, 0, -0.04f}, 0, {1.05f, 1.02f, 1, 1}}},
        // 4: eggs, two to a tray
        {{Kind::EggTray, {0, 0, -0.36f}}, {Kind::EggTray, {0, 0, 0.36f}},
         {Kind::Egg, {-0.05f, 0.045f, -0.505f}}, {Kind::Egg, {-0.05f, 0.045f, -0.215f}},
         {Kind::Egg, {-0.05f, 0.045f, 0.215f}}, {Kind::Egg, {-0.05f, 0.045f, 0.505f}}},
        // 5: milk cans
        {{Kind::MilkCan, {-0.21f, 0, -0.42f}}, {Kind::MilkCan, {0.21f, 0, -0.42f}},
         {Kind::MilkCan, {-0.21f, 0, 0}}, {Kind::MilkCan, {0.21f, 0, 0}},
         {Kind::MilkCan, {-0.21f, 0, 0.42f}}, {Kind::MilkCan, {0.21f, 0, 0.42f}}},
        // 6: hay bales, two and one on top
        {{Kind::HayBale, {0, 0, -0.26f}}, {Kind::HayBale, {0, 0, 0.26f}}, {Kind::HayBale, {0, 0.46f, 0}}},
        // 7: steel pipes
        {{Kind::Pipe, {-0.54f, 0, 0}}, {Kind::Pipe, {-0.18f, 0, 0.05f}},
         {Kind::Pipe, {0.18f, 0, -0.03f}}, {Kind::Pipe, {0.54f, 0, 0.02f}}},
        // 8: boxes of fruit, four and two on top
        {{Kind::FruitBox, {-0.31f, 0, -0.24f}, 0, {0.98f, 0.55f, 0.1f, 1}},
         {Kind::FruitBox, {0.31f, 0, -0.24f}, 0, {0.8f, 0.12f, 0.1f, 1}},
         {Kind::FruitBox, {-0.31f, 0, 0.24f}, 0, {0.55f, 0.8f, 0.2f, 1}},
         {Kind::FruitBox, {0.31f, 0, 0.24f}, 0, {0.98f, 0.85f, 0.2f, 1}},
         {Kind::FruitBox, {-0.31f, 0.31f, 0}, 0, {0.5f, 0.2f, 0.55f, 1}},
         {Kind::FruitBox, {0.31f, 0.31f, 0}, 0, {0.98f, 0.55f, 0.1f, 1}}},
        // 9: gas bottles in their cage
        {{Kind::BottleCage, {0, 0, 0}}, {Kind::GasBottle, {-0.17f, 0.045f, -0.17f}, 0, kRed},
         {Kind::GasBottle, {0.17f, 0.045f, -0.17f}, 60, kYellow}, {Kind::GasBottle, {-0.17f, 0.045f, 0.17f}, 120, kBlue},
         {Kind::GasBottle, {0.17f, 0.045f, 0.17f}, 180, kGreen}},
        // 10: the dinosaur egg in its crate, two crates behind it
        {{Kind::BigCrate, {0, 0, 0.35f}}, {Kind::DinoEgg, {-0.08f, 0.105f, 0.35f}},
         {Kind::Crate, {-0.3f, 0, -0.45f}, 0, {0.82f, 0.82f, 0.82f, 1}},
         {Kind::Crate, {0.3f, 0, -0.45f}, 90, {0.82f, 0.82f, 0.82f, 1}}},
    }};
    // clang-format on
    return loads;
}

// ---- shapes ---------------------------------------------------------------------------------------

Color Shade(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

MeshPart BoxPart(Vec3 size, Vec3 at, Color c) {
    return std::move(MeshPart(Primitives::Box(size)).At(at).Tint(c));
}

// Points of an n-sided prism of `radius` and `length` along Y (axis 1) or Z (axis 2), centred, with
// the corners where PrismPart's mesh has them: lying along Z, a flat is underneath.
std::vector<Vec3> PrismPoints(float radius, float length, int sides, int axis) {
    std::vector<Vec3> pts;
    for (float end : {-0.5f, 0.5f})
        for (int i = 0; i < sides; ++i) {
            const float lon = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
            const float s = -radius * std::sin(lon), c = radius * std::cos(lon);
            pts.push_back(axis == 2 ? Vec3{s, -c, end * length} : Vec3{s, end * length, c});
        }
    return pts;
}

// The drawn prism: Primitives' cylinder turned half a side about its axis to match PrismPoints,
// then by `turn` (90° about X lays it along Z).
MeshPart PrismPart(float radius, float length, int sides, Vec3 at, Vec3 turn, Color c) {
    const Quat half = Quat::AngleAxis(180.0f / static_cast<float>(sides), {0, 1, 0});
    return std::move(MeshPart(Primitives::Cylinder(radius, length, sides))
                         .Orient(Quat::Euler(turn) * half)
                         .At(at)
                         .Tint(c));
}

// An egg along Y from y = 0 up: round below, narrower above.
Mesh OvoidMesh(float radius, float height, int segments, int rings) {
    Mesh m = Primitives::Sphere(1, segments, rings);
    const float lower = radius, upper = height - radius;
    for (Vec3& p : m.positions) {
        const float y = p.y;
        const float taper = y > 0 ? 1 - 0.18f * y : 1.0f;
        p = {p.x * radius * taper, y > 0 ? y * upper : y * lower, p.z * radius * taper};
        p.y += lower;
    }
    m.RecalculateNormals();
    m.RecalculateBounds();
    return m;
}

// A loose body of the load, tagged and weighted, with its centre `centreHeight` above the item's
// bottom; its colliders and drawing are the caller's.
GameObject* NewBody(const char* name, GameObject& root, const Item& item, float centreHeight, float mass,
                    Rigidbody** body = nullptr) {
    GameObject* o = GameObject::Create(name, &root);
    o->tag = "Goods";
    o->transform().localPosition = {item.at.x, -kSpawnHeight + kClearance + item.at.y + centreHeight,
                                    item.at.z};
    o->transform().localRotation = Quat::Euler(0, item.yaw, 0);
    auto& rb = o->AddComponent<Rigidbody>();
    rb.mass = mass;
    if (body) *body = &rb;
    return o;
}

void Draw(GameObject& o, const std::vector<MeshPart>& parts, const char* name) {
    static const auto material = [] {
        auto m = Material::Make("Goods", {1, 1, 1, 1});
        m->specular = 0.2f;
        return m;
    }();
    o.AddComponent<MeshRenderer>(Share(Merge(parts, name)), material);
}

BoxCollider& BoxOn(GameObject& o, Vec3 size, Vec3 centre, float friction) {
    auto& b = o.AddComponent<BoxCollider>();
    b.size = size;
    b.center = centre;
    b.friction = friction;
    return b;
}

ConvexCollider& HullOn(GameObject& o, std::vector<Vec3> points, float friction) {
    auto& c = o.AddComponent<ConvexCollider>();
    c.points = std::move(points);
    c.friction = friction;
    return c;
}

// An open box: floor on the body, each wall a collider of its own on a child tagged like the body.
void OpenBoxColliders(GameObject& o, Vec3 outer, float wall, float friction) {
    BoxOn(o, {outer.x, wall, outer.z}, {0, -outer.y / 2 + wall / 2, 0}, friction);
    const float wy = wall / 2;  // the walls stand on the floor
    struct W {
        Vec3 size, centre;
    };
    const W walls[] = {{{wall, outer.y - wall, outer.z}, {-outer.x / 2 + wall / 2, wy, 0}},
                       {{wall, outer.y - wall, outer.z}, {outer.x / 2 - wall / 2, wy, 0}},
                       {{outer.x - 2 * wall, outer.y - wall, wall}, {0, wy, -outer.z / 2 + wall / 2}},
                       {{outer.x - 2 * wall, outer.y - wall, wall}, {0, wy, outer.z / 2 - wall / 2}}};
    for (const W& w : walls) {
        GameObject* side = GameObject::Create("Side", &o);
        side->tag = "Goods";
        side->transform().localPosition = w.centre;
        BoxOn(*side, w.size, {}, friction);
    }
}

// ---- the items --------------------------------------------------------------------------------------

constexpr Color kCrateWood{0.78f, 0.6f, 0.36f, 1}, kBatten{0.55f, 0.38f, 0.2f, 1};
// The load on a matted deck: it holds on against the brakes; a hit or a sharp turn at speed shifts it.
constexpr float kLoadFriction = 0.9f;

void Crate(GameObject& root, const Item& item) {
    const float e = 0.55f;
    GameObject* o = NewBody("Crate", root, item, e / 2, 70);
    BoxOn(*o, {e, e, e}, {}, kLoadFriction);
    const Color wood = Times(kCrateWood, item.colour), batten = Times(kBatten, item.colour);
    std::vector<MeshPart> p{BoxPart({e, e, e}, {}, wood)};
    const float t = 0.05f, h = e / 2 + 0.008f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            p.push_back(BoxPart({t + 0.016f, e + 0.01f, t + 0.016f},
                                {sx * (e / 2 - t / 2), 0, sz * (e / 2 - t / 2)}, batten));
    for (float sy : {-1.0f, 1.0f}) {
        for (float s : {-1.0f, 1.0f}) {
            p.push_back(BoxPart({e, t, 0.016f}, {0, sy * (e / 2 - t / 2), s * h}, batten));
            p.push_back(BoxPart({0.016f, t, e}, {s * h, sy * (e / 2 - t / 2), 0}, batten));
        }
    }
    // A diagonal brace on two faces and a stencilled mark on the others.
    p.push_back(std::move(
        MeshPart(Primitives::Box({0.016f, e * 1.25f, t})).Turn({45, 0, 0}).At({h, 0, 0}).Tint(batten)));
    p.push_back(std::move(
        MeshPart(Primitives::Box({0.016f, e * 1.25f, t})).Turn({-45, 0, 0}).At({-h, 0, 0}).Tint(batten)));
    for (float s : {-1.0f, 1.0f})
        p.push_back(BoxPart({0.2f, 0.2f, 0.012f}, {0, 0, s * (h + 0.002f)}, {0.2f, 0.15f, 0.1f, 1}));
    Draw(*o, p, "Crate");
}

void Barrel(GameObject& root, const Item& item) {
    const float r = 0.29f, h = 0.85f;
    GameObject* o = NewBody("Barrel", root, item, h / 2, 90);
    HullOn(*o, PrismPoints(r, h, 14, 1), 0.5f);
    std::vector<MeshPart> p{PrismPart(r, h, 14, {}, {}, item.colour)};
    for (float y : {-0.36f, -0.13f, 0.13f, 0.36f})
        p.push_back(PrismPart(r + 0.012f, 0.035f, 14, {0, y * h / 0.85f, 0}, {}, Shade(item.colour, 0.6f)));
    p.push_back(PrismPart(0.05f, 0.03f, 8, {r * 0.5f, h / 2 + 0.01f, 0}, {}, {0.2f, 0.2f, 0.2f, 1}));
    Draw(*o, p, "Barrel");
}

// Logs and pipes lie side by side along the truck: nothing wedges them apart, and shoved hard
// enough they roll to the rails rather than off the back.
void Log(GameObject& root, const Item& item) {
    const float r = 0.2f, len = 1.7f;
    GameObject* o = NewBody("Log", root, item, r * std::cos(kPi / 8), 110);
    HullOn(*o, PrismPoints(r, len, 8, 2), 0.6f);
    const Color bark = Times({0.45f, 0.3f, 0.17f, 1}, item.colour);
    std::vector<MeshPart> p{PrismPart(r, len, 8, {}, {90, 0, 0}, bark)};
    for (float s : {-1.0f, 1.0f}) {
        p.push_back(PrismPart(r * 0.92f, 0.02f, 8, {0, 0, s * len / 2}, {90, 0, 0}, {0.86f, 0.7f, 0.45f, 1}));
        p.push_back(PrismPart(r * 0.45f, 0.024f, 8, {0, 0, s * len / 2}, {90, 0, 0}, {0.7f, 0.52f, 0.3f, 1}));
    }
    p.push_back(PrismPart(0.05f, 0.12f, 6, {r * 0.9f, 0.02f, 0.3f}, {0, 0, 90}, bark));  // a branch stub
    Draw(*o, p, "Log");
}

void Pipe(GameObject& root, const Item& item) {
    const float r = 0.18f, len = 1.7f;
    GameObject* o = NewBody("Pipe", root, item, r * std::cos(kPi / 8), 80);
    HullOn(*o, PrismPoints(r, len, 8, 2), 0.45f);
    std::vector<MeshPart> p{PrismPart(r, len, 8, {}, {90, 0, 0}, {0.55f, 0.58f, 0.62f, 1})};
    for (float s : {-1.0f, 1.0f}) {
        p.push_back(
            PrismPart(r * 0.78f, 0.02f, 8, {0, 0, s * len / 2}, {90, 0, 0}, {0.08f, 0.08f, 0.09f, 1}));
        p.push_back(PrismPart(r + 0.01f, 0.06f, 8, {0, 0, s * (len / 2 - 0.05f)}, {90, 0, 0},
                              {0.35f, 0.37f, 0.4f, 1}));
    }
    p.push_back(
        PrismPart(r + 0.005f, 0.1f, 8, {}, {90, 0, 0}, {0.9f, 0.75f, 0.15f, 1}));  // a painted batch band
    Draw(*o, p, "Pipe");
}

void MilkCan(GameObject& root, const Item& item) {
    const float r = 0.19f, body = 0.46f, shoulder = 0.08f, neckR = 0.11f, neck = 0.05f, lidR = 0.13f,
                lid = 0.035f;
    const float h = body + shoulder + neck + lid;
    GameObject* o = NewBody("MilkCan", root, item, h / 2, 40);
    const float y0 = -h / 2;
    std::vector<Vec3> hull;
    auto ring = [&](float rad, float y) {
        for (int i = 0; i < 12; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 12;
            hull.push_back({rad * std::cos(a), y, rad * std::sin(a)});
        }
    };
    ring(r, y0);
    ring(r, y0 + body);
    ring(neckR, y0 + body + shoulder + neck);
    ring(lidR, y0 + h);
    HullOn(*o, hull, 0.5f);
    const Color steel{0.78f, 0.8f, 0.83f, 1};
    std::vector<MeshPart> p;
    p.push_back(std::move(MeshPart(Primitives::Cylinder(r, body, 16)).At({0, y0 + body / 2, 0}).Tint(steel)));
    p.push_back(std::move(MeshPart(Primitives::Frustum(r, neckR, shoulder, 16))
                              .At({0, y0 + body + shoulder / 2, 0})
                              .Tint(steel)));
    p.push_back(std::move(MeshPart(Primitives::Cylinder(neckR, neck, 16))
                              .At({0, y0 + body + shoulder + neck / 2, 0})
                              .Tint(steel)));
    p.push_back(std::move(MeshPart(Primitives::Cylinder(lidR, lid, 16))
                              .At({0, y0 + h - lid / 2, 0})
                              .Tint(Shade(steel, 0.85f))));
    p.push_back(std::move(
        MeshPart(Primitives::Cylinder(r + 0.006f, 0.06f, 16)).At({0, y0 + body * 0.55f, 0}).Tint(kBlue)));
    for (float s : {-1.0f, 1.0f})
        p.push_back(BoxPart({0.03f, 0.03f, 0.1f}, {s * (neckR + 0.04f), y0 + body + shoulder, 0},
                            {0.3f, 0.3f, 0.32f, 1}));
    Draw(*o, p, "MilkCan");
}

void HayBale(GameObject& root, const Item& item) {
    const Vec3 size{1.0f, 0.45f, 0.5f};
    GameObject* o = NewBody("HayBale", root, item, size.y / 2, 45);
    BoxOn(*o, size, {}, 0.7f);
    const Color hay{0.9f, 0.78f, 0.38f, 1}, twine{0.55f, 0.4f, 0.2f, 1};
    std::vector<MeshPart> p{BoxPart(size, {}, hay)};
    for (float x : {-0.25f, 0.25f})
        p.push_back(BoxPart({0.035f, size.y + 0.012f, size.z + 0.012f}, {x, 0, 0}, twine));
    // Tufts sticking out of the ends.
    for (float s : {-1.0f, 1.0f})
        for (float y : {-0.1f, 0.08f})
            p.push_back(
                BoxPart({0.03f, 0.1f, 0.3f}, {s * (size.x / 2 + 0.01f), y, 0.03f * s}, Shade(hay, 0.88f)));
    Draw(*o, p, "HayBale");
}

void FruitBox(GameObject& root, const Item& item) {
    const Vec3 size{0.6f, 0.3f, 0.45f};
    GameObject* o = NewBody("FruitBox", root, item, size.y / 2, 25);
    // Drawn open, but a closed box to the physics: the box above stands on the rim.
    BoxOn(*o, size, {}, kLoadFriction);
    const Color slat{0.85f, 0.7f, 0.45f, 1};
    std::vector<MeshPart> p{BoxPart({size.x, 0.03f, size.z}, {0, -size.y / 2 + 0.015f, 0}, slat)};
    for (float s : {-1.0f, 1.0f}) {
        for (float y : {-0.09f, 0.0f, 0.09f}) {
            p.push_back(BoxPart({0.02f, 0.07f, size.z}, {s * (size.x / 2 - 0.01f), y, 0}, slat));
            p.push_back(
                BoxPart({size.x, 0.07f, 0.02f}, {0, y, s * (size.z / 2 - 0.01f)}, Shade(slat, 0.92f)));
        }
        p.push_back(BoxPart({0.035f, size.y, 0.035f}, {s * (size.x / 2 - 0.02f), 0, size.z / 2 - 0.02f},
                            Shade(slat, 0.7f)));
        p.push_back(BoxPart({0.035f, size.y, 0.035f}, {s * (size.x / 2 - 0.02f), 0, -size.z / 2 + 0.02f},
                            Shade(slat, 0.7f)));
    }
    const auto fruit = Share(Primitives::Sphere(0.065f, 8, 6));
    int k = 0;
    for (float y : {-0.06f, 0.05f})
        for (float x = -0.21f; x <= 0.22f; x += 0.14f)
            for (float z = -0.14f; z <= 0.15f; z += 0.14f, ++k) {
                const float jitter = 0.012f * static_cast<float>((k * 7) % 3 - 1);
                p.push_back(
                    std::move(MeshPart(fruit)
                                  .At({x + jitter, y, z - jitter})
                                  .Tint(Shade(item.colour, 0.9f + 0.05f * static_cast<float>(k % 3)))));
            }
    Draw(*o, p, "FruitBox");
}

void GasBottle(GameObject& root, const Item& item) {
    const float r = 0.16f, body = 0.56f, dome = 0.1f, valve = 0.08f;
    const float h = body + dome + valve;
    GameObject* o = NewBody("GasBottle", root, item, h / 2, 35);
    const float y0 = -h / 2;
    std::vector<Vec3> hull;
    auto ring = [&](float rad, float y) {
        for (int i = 0; i < 12; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 12;
            hull.push_back({rad * std::cos(a), y, rad * std::sin(a)});
        }
    };
    ring(r * 0.92f, y0);
    ring(r, y0 + 0.03f);
    ring(r, y0 + body);
    ring(r * 0.75f, y0 + body + dome * 0.6f);
    ring(0.06f, y0 + body + dome);
    ring(0.05f, y0 + h);
    HullOn(*o, hull, 0.5f);
    std::vector<MeshPart> p;
    p.push_back(
        std::move(MeshPart(Primitives::Cylinder(r, body, 16)).At({0, y0 + body / 2, 0}).Tint(item.colour)));
    p.push_back(std::move(MeshPart(Primitives::Frustum(r, 0.06f, dome, 16))
                              .At({0, y0 + body + dome / 2, 0})
                              .Tint(item.colour)));
    p.push_back(std::move(MeshPart(Primitives::Cylinder(0.05f, valve, 10))
                              .At({0, y0 + body + dome + valve / 2, 0})
                              .Tint({0.8f, 0.65f, 0.25f, 1})));
    p.push_back(std::move(MeshPart(Primitives::Cylinder(r + 0.006f, 0.05f, 16))
                              .At({0, y0 + body * 0.75f, 0})
                              .Tint({0.95f, 0.95f, 0.95f, 1})));
    p.push_back(BoxPart({0.12f, 0.03f, 0.03f}, {0.05f, y0 + h - 0.03f, 0}, {0.15f, 0.15f, 0.15f, 1}));
    Draw(*o, p, "GasBottle");
}

// A steel cage the gas bottles stand in: solid to the physics, drawn as bars.
void BottleCage(GameObject& root, const Item& item) {
    const Vec3 outer{0.78f, 0.36f, 0.78f};
    const float wall = 0.04f;
    GameObject* o = NewBody("BottleCage", root, item, outer.y / 2, 30);
    OpenBoxColliders(*o, outer, wall, kLoadFriction);
    const Color steel{0.25f, 0.42f, 0.3f, 1};
    std::vector<MeshPart> p{
        BoxPart({outer.x, wall, outer.z}, {0, -outer.y / 2 + wall / 2, 0}, Shade(steel, 0.7f))};
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            p.push_back(BoxPart({0.04f, outer.y, 0.04f},
                                {sx * (outer.x / 2 - 0.02f), 0, sz * (outer.z / 2 - 0.02f)}, steel));
    for (float y : {0.0f, outer.y / 2 - 0.02f})
        for (float s : {-1.0f, 1.0f}) {
            p.push_back(BoxPart({outer.x, 0.03f, 0.03f}, {0, y, s * (outer.z / 2 - 0.015f)}, steel));
            p.push_back(BoxPart({0.03f, 0.03f, outer.z}, {s * (outer.x / 2 - 0.015f), y, 0}, steel));
        }
    for (int i = -2; i <= 2; ++i)
        for (float s : {-1.0f, 1.0f}) {
            const float at = 0.13f * static_cast<float>(i);
            p.push_back(
                BoxPart({0.015f, outer.y - 0.04f, 0.015f}, {at, 0.02f, s * (outer.z / 2 - 0.015f)}, steel));
            p.push_back(
                BoxPart({0.015f, outer.y - 0.04f, 0.015f}, {s * (outer.x / 2 - 0.015f), 0.02f, at}, steel));
        }
    Draw(*o, p, "BottleCage");
}

// An open tray or crate with straw in it: the eggs ride inside.
// With `cradle` > 0 two bales of straw line the floor either side of the middle, that far from it:
// an egg lying across the crate rests in the groove between them instead of rolling about.
void OpenCrate(GameObject& root, const Item& item, const char* name, Vec3 outer, float mass,
               float cradle = 0) {
    const float wall = 0.04f;
    GameObject* o = NewBody(name, root, item, outer.y / 2, mass);
    OpenBoxColliders(*o, outer, wall, kLoadFriction);
    const Color straw{0.93f, 0.82f, 0.45f, 1};
    std::vector<MeshPart> nest;
    if (cradle > 0) {
        const float inner = outer.z / 2 - wall, depth = inner - cradle, h = 0.18f;
        for (float s : {-1.0f, 1.0f}) {
            GameObject* bale = GameObject::Create("Straw", o);
            bale->tag = "Goods";
            bale->transform().localPosition = {0, -outer.y / 2 + wall + h / 2, s * (cradle + depth / 2)};
            BoxOn(*bale, {outer.x - 2 * wall, h, depth}, {}, 0.7f);
            nest.push_back(BoxPart({outer.x - 2 * wall, h, depth}, bale->transform().localPosition,
                                   Shade(straw, 0.95f)));
        }
    }
    const Color wood = Times(kCrateWood, item.colour), batten = Times(kBatten, item.colour);
    std::vector<MeshPart> p{BoxPart({outer.x, wall, outer.z}, {0, -outer.y / 2 + wall / 2, 0}, wood)};
    const float wy = wall / 2, wh = outer.y - wall;
    p.push_back(BoxPart({wall, wh, outer.z}, {-outer.x / 2 + wall / 2, wy, 0}, wood));
    p.push_back(BoxPart({wall, wh, outer.z}, {outer.x / 2 - wall / 2, wy, 0}, wood));
    p.push_back(BoxPart({outer.x - 2 * wall, wh, wall}, {0, wy, -outer.z / 2 + wall / 2}, wood));
    p.push_back(BoxPart({outer.x - 2 * wall, wh, wall}, {0, wy, outer.z / 2 - wall / 2}, wood));
    for (float s : {-1.0f, 1.0f}) {
        p.push_back(BoxPart({outer.x + 0.012f, 0.045f, 0.03f},
                            {0, outer.y / 2 - 0.03f, s * (outer.z / 2 + 0.004f)}, batten));
        p.push_back(BoxPart({0.03f, 0.045f, outer.z + 0.012f},
                            {s * (outer.x / 2 + 0.004f), outer.y / 2 - 0.03f, 0}, batten));
    }
    p.insert(p.end(), nest.begin(), nest.end());
    // Straw on the floor (drawn only: the eggs lie on the floor boards).
    for (int i = 0; i < 6; ++i) {
        const float a = 30.0f * static_cast<float>(i);
        p.push_back(std::move(MeshPart(Primitives::Box({outer.x * 0.8f, 0.01f, 0.05f}))
                                  .Turn({0, a, 0})
                                  .At({0, -outer.y / 2 + wall + 0.004f, 0})
                                  .Tint(Shade(straw, 0.9f + 0.03f * static_cast<float>(i % 3)))));
    }
    Draw(*o, p, name);
}

void Ovoid(GameObject& root, const Item& item, const char* name, float radius, float length, float mass,
           Color shell, Color spots) {
    Rigidbody* body = nullptr;
    GameObject* o = NewBody(name, root, item, radius, mass, &body);
    const Mesh egg = OvoidMesh(radius, length, 12, 8);
    // The mesh stands along Y on its blunt end: turned to lie along X, with the body's origin in the
    // middle of its fattest ring, where it rests on a floor or a cradle. The weight sits a little
    // lower there (the blunt end's yolk), so a lying egg rocks back rather than rolling off its
    // narrow end, and the straw it lies in soon stills the rocking.
    const Quat lie = Quat::Euler(0, 0, -90);
    const Vec3 middle{0, radius, 0};
    body->centerOfMass = {0, -0.2f * radius, 0};
    body->angularDrag = 0.8f;
    std::vector<Vec3> hull;
    for (const Vec3& v : egg.positions) hull.push_back(lie * (v - middle));
    HullOn(*o, hull, 0.5f);
    std::vector<MeshPart> p;
    p.push_back(std::move(MeshPart(Share(egg)).Orient(lie).At(lie * (Vec3{} - middle)).Tint(shell)));
    if (spots.a > 0) {
        const auto spot = Share(Primitives::Sphere(radius * 0.16f, 6, 4));
        for (int i = 0; i < 14; ++i) {
            const float a = 2.4f * static_cast<float>(i), t = -0.8f + 1.6f * static_cast<float>(i) / 13;
            const float along = t * (length / 2) * 0.85f,
                        ring = radius * std::sqrt(std::max(0.05f, 1 - t * t)) * 0.97f;
            p.push_back(
                std::move(MeshPart(spot)
                              .At({along + length / 2 - radius, ring * std::cos(a), ring * std::sin(a)})
                              .Tint(spots)));
        }
    }
    Draw(*o, p, name);
}

void Build(GameObject& root, const Item& item) {
    switch (item.kind) {
        case Kind::Crate:
            return Crate(root, item);
        case Kind::Barrel:
            return Barrel(root, item);
        case Kind::Log:
            return Log(root, item);
        case Kind::EggTray:
            return OpenCrate(root, item, "EggTray", {0.66f, 0.26f, 0.66f}, 15);
        case Kind::Egg:
            return Ovoid(root, item, "Egg", 0.14f, 0.38f, 8, {0.97f, 0.93f, 0.84f, 1}, {0, 0, 0, 0});
        case Kind::MilkCan:
            return MilkCan(root, item);
        case Kind::HayBale:
            return HayBale(root, item);
        case Kind::Pipe:
            return Pipe(root, item);
        case Kind::FruitBox:
            return FruitBox(root, item);
        case Kind::GasBottle:
            return GasBottle(root, item);
        case Kind::BottleCage:
            return BottleCage(root, item);
        case Kind::BigCrate:
            return OpenCrate(root, item, "EggCrate", {1.0f, 0.5f, 1.0f}, 40, 0.24f);
        case Kind::DinoEgg:
            return Ovoid(root, item, "DinoEgg", 0.3f, 0.8f, 60, {0.72f, 0.85f, 0.6f, 1},
                         {0.35f, 0.5f, 0.3f, 1});
    }
}

}  // namespace

void BuildGoods(int index, GameObject& root, int count) {
    const Load& load = Loads()[static_cast<std::size_t>(std::clamp(index, 0, kGoodsCount - 1))];
    const int n = count < 0 ? static_cast<int>(load.size()) : count;
    // Past the load's own bodies the load is laid again on top of what is already built, layer
    // by layer, a last layer that is not whole centred on the one below so that it rests across
    // it; fewer bodies take the first ones of the load.
    const int size = static_cast<int>(load.size());
    float floor = 0;
    for (int built = 0; built < n;) {
        const int layer = std::min(size, n - built);
        Vec3 shift{};
        if (layer < size && built > 0) {
            for (int i = 0; i < size; ++i) {
                const Vec3 at = load[static_cast<std::size_t>(i)].at;
                shift = shift + at / static_cast<float>(size) - (i < layer ? at / static_cast<float>(layer) : Vec3{});
            }
            shift.y = 0;
        }
        float top = floor;
        for (int i = 0; i < layer; ++i, ++built) {
            Item item = load[static_cast<std::size_t>(i)];
            item.at = item.at + shift;
            item.at.y += floor;
            Build(root, item);
            // Each item is one body under the root, its centre as high over its bottom as it is
            // under its top.
            const float centre = root.children().back()->transform().localPosition.y -
                                 (-kSpawnHeight + kClearance + item.at.y);
            top = std::max(top, item.at.y + 2 * centre);
        }
        floor = top + kClearance;
    }
}

}  // namespace dh::content
