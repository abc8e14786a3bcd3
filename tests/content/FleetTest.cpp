// The fleet as a player meets it: every truck template carries what the level looks for, every
// load is loose bodies that the fail surfaces recognise and fits every bed, and each truck with
// its first load rides gently without losing it, keeps it in a firm stop, throws it off in a hit, climbs
// a 14° ramp from a standstill with it, and hauls the last level's load to its finish on the
// autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelSpecs.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/TruckTable.h"
#include "game/DriveInput.h"
#include "game/TruckController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh::test {
namespace {

constexpr float kStep = 0.02f;

struct Templates {
    std::vector<std::unique_ptr<Template>> trucks, goods;
};

const Templates& Fleet() {
    static const Templates t = [] {
        Templates out;
        for (int i = 0; i < content::kTruckCount; ++i) {
            out.trucks.push_back(std::make_unique<Template>("Truck" + std::to_string(i + 1)));
            content::BuildTruck(i, out.trucks.back()->root());
        }
        for (int i = 0; i < content::kGoodsCount; ++i) {
            out.goods.push_back(std::make_unique<Template>("Goods" + std::to_string(i + 1)));
            content::BuildGoods(i, out.goods.back()->root());
        }
        return out;
    }();
    return t;
}

const char* Name(int i) {
    return content::fleet::Trucks()[static_cast<std::size_t>(i)].name;
}

void CollectTagged(const GameObject& o, std::string_view tag, std::vector<const GameObject*>& out) {
    if (o.CompareTag(tag)) out.push_back(&o);
    for (const GameObject* c : o.children()) CollectTagged(*c, tag, out);
}

const GameObject* Tagged(const GameObject& root, std::string_view tag) {
    std::vector<const GameObject*> found;
    CollectTagged(root, tag, found);
    return found.empty() ? nullptr : found.front();
}

// ---- the test ground --------------------------------------------------------------------------------

// The first time goods touched a fail surface: where that body was on the truck at the moment.
struct Loss {
    GameObject* truck = nullptr;
    GameObject* goods = nullptr;
    bool lost = false;
    Vec3 touchedAt;  // in the truck's frame
};

// What the level's fail surfaces do, in a form a test can read: the first goods body to touch one
// is noted, and the load goes, as in the game.
class FailGround : public Behaviour<FailGround> {
  public:
    Loss* loss = nullptr;

    void OnCollisionEnter(const Collision& c) override {
        if (!loss || loss->lost || !loss->truck || !c.gameObject || !c.gameObject->CompareTag("Goods"))
            return;
        loss->lost = true;
        loss->touchedAt =
            loss->truck->transform().InverseTransformPoint(c.gameObject->transform().position());
        Destroy(loss->goods);
    }
};

// A truck with its load, and what a player would see of them.
struct Haul {
    GameObject* truck = nullptr;
    TruckController* controller = nullptr;
    const Loss* loss = nullptr;
    std::vector<Rigidbody*> goods;  // valid while the load is not lost
    std::vector<Vec3> loadedAt;     // each body's place on the bed once settled, in the truck's frame
    // The deck, in the truck's frame.
    float deckTop = 0;
    Vec3 deckMin, deckMax;

    bool Lost() const { return loss->lost; }
    Vec3 Local(const Rigidbody* g) const {
        return truck->transform().InverseTransformPoint(g->transform().position());
    }
    bool OverDeck(Vec3 local) const {
        return local.x > deckMin.x && local.x < deckMax.x && local.z > deckMin.z && local.z < deckMax.z;
    }
    // Every body above the deck and inside its edges.
    bool AllOnBoard() const {
        if (Lost()) return false;
        return std::all_of(goods.begin(), goods.end(), [&](const Rigidbody* g) {
            const Vec3 l = Local(g);
            return OverDeck(l) && l.y > deckTop;
        });
    }
    // How far the load has shifted on the bed since it settled.
    float Shift() const {
        if (Lost()) return 1e9f;
        float most = 0;
        for (std::size_t i = 0; i < goods.size(); ++i)
            most = std::max(most, Distance(Local(goods[i]), loadedAt[i]));
        return most;
    }
    float Upright() const { return truck->transform().up().y; }
};

class FleetDrive : public ::testing::Test {
  protected:
    Runtime rt{[] {
        RuntimeConfig c;
        c.seed = 7;
        return c;
    }()};
    Loss loss;

    ~FleetDrive() override {
        DriveInput::Set(0, 0, 0);
        DriveInput::autopilot = false;
    }

    void Step() { rt.Frame(kStep); }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kStep); ++i) Step();
    }

    // A static box with the road's grip that (unless told otherwise) loses the load when goods
    // touch it.
    void Surface(const char* name, Vec3 size, Vec3 topCentre, Quat rotation, bool fails = true) {
        GameObject* g = GameObject::Create(name);
        g->transform().localPosition = topCentre - rotation * Vec3{0, size.y / 2, 0};
        g->transform().localRotation = rotation;
        auto& box = g->AddComponent<BoxCollider>();
        box.size = size;
        box.friction = 0.9f;
        if (fails) g->AddComponent<FailGround>().loss = &loss;
    }
    // A flat ground whose top is at y = 0.
    void Ground(bool fails = true) { Surface("Ground", {400, 1, 600}, {}, Quat{}, fails); }

    // Truck `index` placed with its root `rootPoint` and facing `rotation`, load `load` spawned on
    // its goods spawn point as the level does it.
    Haul Place(int index, int load, Vec3 rootPoint, Quat rotation) {
        Haul h;
        h.loss = &loss;
        h.truck = Instantiate(Fleet().trucks[static_cast<std::size_t>(index)]->root(), rootPoint, rotation);
        h.controller = h.truck->GetComponent<TruckController>();
        const GameObject* spawn = Tagged(*h.truck, "GoodsSpawnPoint");
        const GameObject* bed = h.truck->FindChild("LoadBed");
        const BoxCollider* deck = bed ? bed->GetComponent<BoxCollider>() : nullptr;
        if (!h.controller || !spawn || !deck) {
            ADD_FAILURE() << Name(index) << " lacks its controller, spawn point or deck";
            return h;
        }
        GameObject* goods = Instantiate(Fleet().goods[static_cast<std::size_t>(load)]->root(),
                                        spawn->transform().position(), spawn->transform().rotation());
        goods->name = "Goods";
        loss.truck = h.truck;
        loss.goods = goods;
        h.goods = goods->GetComponentsInChildren<Rigidbody>();
        h.deckTop = deck->center.y + deck->size.y / 2;
        h.deckMin = deck->center - deck->size * 0.5f;
        h.deckMax = deck->center + deck->size * 0.5f;
        return h;
    }

    // As Place, standing on its wheels on the surface through `point` with the rotation's up, and
    // left to settle with the brake on.
    Haul Spawn(int index, int load, Vec3 point, Quat rotation) {
        float reach = 0;  // how far the wheels reach below the root
        if (const auto* truck =
                Fleet().trucks[static_cast<std::size_t>(index)]->root().GetComponent<TruckController>())
            for (const WheelSpec& w : truck->setup.wheels) reach = std::max(reach, w.radius - w.position.y);
        Haul h = Place(index, load, point + rotation * Vec3{0, reach, 0}, rotation);
        DriveInput::Set(0, 1, 0);
        Seconds(1.5f);
        for (const Rigidbody* g : h.goods) h.loadedAt.push_back(h.Local(g));
        return h;
    }

    // The autopilot's own pedal law, holding `kmh`.
    static void Hold(const Haul& h, float kmh) {
        const float error = kmh - h.controller->speedKmh();
        float throttle = 0, brake = 0;
        if (error > 0) {
            throttle = std::clamp(error * 0.12f, 0.15f, 0.8f);
        } else if (error < -4) {
            brake = std::clamp(-error * 0.04f, 0.0f, 0.35f);
        }
        DriveInput::Set(throttle, brake, 0);
    }

    // Speeds up as the autopilot would until `kmh`; the seconds it took, or a large number.
    float SpeedUp(const Haul& h, float kmh, float limitSeconds) {
        for (int i = 0; i < static_cast<int>(limitSeconds / kStep); ++i) {
            if (h.controller->speedKmh() >= kmh) return static_cast<float>(i) * kStep;
            Hold(h, kmh + 3);  // aiming a little above, so the law does not settle just short
            Step();
        }
        return 1e9f;
    }

    // Brakes at `pedal` until the truck stands, then waits for what still moves to settle.
    void StopWith(float pedal, const Haul& h) {
        DriveInput::Set(0, pedal, 0);
        for (int i = 0; i < 1000 && h.controller->speedKmh() > 0.3f; ++i) Step();
        Seconds(2.5f);
    }
};

// ---- content --------------------------------------------------------------------------------------

TEST(FleetContent, EveryTruckCarriesWhatTheLevelLooksFor) {
    for (int i = 0; i < content::kTruckCount; ++i) {
        SCOPED_TRACE(Name(i));
        const GameObject& root = Fleet().trucks[static_cast<std::size_t>(i)]->root();
        EXPECT_EQ(root.tag, "Player");
        for (const char* tag : {"Player", "CarTexture", "DriverCam", "GoodsSpawnPoint"}) {
            std::vector<const GameObject*> found;
            CollectTagged(root, tag, found);
            EXPECT_EQ(found.size(), 1u) << tag;
        }
        const auto* rb = root.GetComponent<Rigidbody>();
        const auto* truck = root.GetComponent<TruckController>();
        const GameObject* body = Tagged(root, "CarTexture");
        const GameObject* eye = Tagged(root, "DriverCam");
        const GameObject* spawn = Tagged(root, "GoodsSpawnPoint");
        const GameObject* bed = root.FindChild("LoadBed");
        ASSERT_TRUE(rb && truck && body && eye && spawn && bed);
        EXPECT_GE(rb->mass, 2000);
        EXPECT_LE(rb->mass, 9000);
        EXPECT_LT(rb->centerOfMass.y, spawn->transform().localPosition.y - 0.5f) << "the weight rides low";

        EXPECT_GE(truck->setup.wheels.size(), 4u);
        for (const WheelSpec& w : truck->setup.wheels) {
            const GameObject* wheel = root.FindChild(w.visual);
            ASSERT_NE(wheel, nullptr) << w.visual;
            EXPECT_NE(wheel->GetComponent<MeshRenderer>(), nullptr) << w.visual;
        }
        // The paint shows: the body's mesh has texture coordinates and starts in scheme 0.
        const auto* renderer = body->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh);
        EXPECT_EQ(renderer->mesh->Validate(), "");
        EXPECT_EQ(renderer->mesh->uvs.size(), renderer->mesh->positions.size());
        EXPECT_EQ(renderer->sharedMaterial(0)->mainTexture, content::TruckPaints(i).front());

        // The driver looks ahead along the truck, from above the deck; the goods go over its middle.
        EXPECT_GT((eye->transform().localRotation * Vec3{0, 0, 1}).z, 0.99f);
        const auto* deck = bed->GetComponent<BoxCollider>();
        ASSERT_NE(deck, nullptr);
        const float deckTop = deck->center.y + deck->size.y / 2;
        EXPECT_GT(eye->transform().localPosition.y, deckTop);
        const Vec3 s = spawn->transform().localPosition;
        EXPECT_NEAR(s.y, deckTop + 0.3f, 1e-4f);
        EXPECT_NEAR(s.z, deck->center.z, 1e-4f);
        EXPECT_NEAR(s.x, 0, 1e-4f);
    }
}

TEST(FleetContent, PaintsAreFiveDistinctSchemesPerTruckStartingPlain) {
    std::set<std::string> seen;
    for (int i = 0; i < content::kTruckCount; ++i) {
        SCOPED_TRACE(Name(i));
        const auto paints = content::TruckPaints(i);
        ASSERT_EQ(paints.size(), static_cast<std::size_t>(content::kPaintCount));
        for (const auto& p : paints) ASSERT_NE(p, nullptr);
        const Texture& plain = *paints[0];
        const Color c0 = plain.GetPixel(0, 0);
        for (int y = 0; y < plain.height; y += 7)
            for (int x = 0; x < plain.width; x += 7) ASSERT_EQ(plain.GetPixel(x, y), c0);
        for (const auto& p : paints)
            EXPECT_TRUE(seen.insert(std::string(p->rgba().begin(), p->rgba().end())).second)
                << p->name << " repeats a scheme";
        EXPECT_EQ(content::TruckPaints(i)[3]->rgba(), paints[3]->rgba())
            << "the same truck always gets the same paint";
    }
}

TEST(FleetContent, EveryLoadIsLooseTaggedBodiesUnderOneRoot) {
    for (int i = 0; i < content::kGoodsCount; ++i) {
        SCOPED_TRACE("load " + std::to_string(i + 1));
        const GameObject& root = Fleet().goods[static_cast<std::size_t>(i)]->root();
        const auto bodies = root.GetComponentsInChildren<Rigidbody>(true);
        EXPECT_GE(bodies.size(), 2u);
        EXPECT_LE(bodies.size(), 6u);
        EXPECT_EQ(root.GetComponent<Rigidbody>(), nullptr) << "the root is only the load's handle";
        for (const Rigidbody* b : bodies) {
            EXPECT_EQ(b->gameObject().tag, "Goods");
            EXPECT_GT(b->mass, 0);
            EXPECT_NE(b->gameObject().GetComponent<MeshRenderer>(), nullptr);
            const auto colliders = b->gameObject().GetComponentsInChildren<Collider>(true);
            EXPECT_FALSE(colliders.empty());
            for (const Collider* c : colliders) EXPECT_EQ(c->gameObject().tag, "Goods");
        }
    }
}

// ---- driving --------------------------------------------------------------------------------------

class EveryTruck : public FleetDrive, public ::testing::WithParamInterface<int> {};

TEST_P(EveryTruck, EveryLoadSettlesOnItsBed) {
    // Side by side, each load on its own copy of the truck, on a ground that keeps what falls.
    Ground(false);
    std::vector<Haul> hauls;
    for (int g = 0; g < content::kGoodsCount; ++g)
        hauls.push_back(Spawn(GetParam(), g, {12.0f * static_cast<float>(g), 0, 0}, Quat{}));
    Seconds(1);
    for (int g = 0; g < content::kGoodsCount; ++g) {
        const Haul& h = hauls[static_cast<std::size_t>(g)];
        EXPECT_TRUE(h.AllOnBoard()) << "load " << g + 1;
        EXPECT_LT(h.Shift(), 0.05f) << "load " << g + 1 << " comes to rest where it was laid";
    }
}

TEST_P(EveryTruck, GentleDrivingKeepsTheLoad) {
    Ground();
    Haul h = Spawn(GetParam(), 0, {0, 0, -40}, Quat{});
    ASSERT_TRUE(h.AllOnBoard()) << "the load settles on the bed";
    EXPECT_LT(SpeedUp(h, 30, 30), 10) << "seconds to 30 km/h";
    StopWith(0.35f, h);  // the autopilot's firmest stop
    EXPECT_TRUE(h.AllOnBoard());
    EXPECT_LT(h.Shift(), 0.1f) << "the load stays where it was put";
    EXPECT_GT(h.Upright(), 0.98f);
}

// A firm stop keeps the load on the bed (it holds on harder than the brakes pull); a hit on a wall
// at speed throws it off over the deck's edge.
TEST_P(EveryTruck, AFirmStopKeepsTheLoadAndAHardHitThrowsItOff) {
    Ground();
    Haul h = Spawn(GetParam(), 0, {0, 0, -250}, Quat{});
    ASSERT_LT(SpeedUp(h, 30, 30), 30) << "reaches 30 km/h";
    StopWith(1, h);
    EXPECT_TRUE(h.AllOnBoard()) << "full brakes from 30 km/h";

    ASSERT_LT(SpeedUp(h, 48, 30), 30) << "reaches 48 km/h";
    ASSERT_TRUE(h.AllOnBoard()) << "the load rides the speed-up";
    // A wall across the road a few metres ahead of the nose, met at full speed.
    const Transform& t = h.truck->transform();
    Surface("Wall", {30, 3, 2}, t.position() + t.forward() * 12.0f + Vec3{0, 1.5f, 0} - Vec3{0, t.position().y, 0},
            Quat::LookRotation(t.forward()), false);
    for (int i = 0; i < static_cast<int>(4 / kStep) && !h.Lost(); ++i) {
        Hold(h, 48);
        Step();
    }
    ASSERT_TRUE(h.Lost()) << "a hit at 48 km/h: the goods reach the ground";
    const Vec3 at = h.loss->touchedAt;
    EXPECT_LT(at.y, h.deckTop);
    EXPECT_FALSE(h.OverDeck(at)) << "touched at " << at.x << ", " << at.y << ", " << at.z;
}

TEST_P(EveryTruck, ClimbsTheSteepestRoadFromAStandstillWithItsLoad) {
    Ground();
    // A ramp rising 14° along +z from the origin.
    const Quat tilt = Quat::Euler(-14, 0, 0);
    const Vec3 along = tilt * Vec3{0, 0, 1};
    Surface("Ramp", {30, 1, 80}, along * 40.0f, tilt);

    Haul h = Spawn(GetParam(), 0, along * 12.0f, tilt);
    ASSERT_TRUE(h.AllOnBoard());
    const Vec3 start = h.truck->transform().position();
    float seconds = 0, climbed = 0;
    DriveInput::Set(0.8f, 0, 0);  // the autopilot's fullest throttle
    while (seconds < 20 && climbed < 25) {
        Step();
        seconds += kStep;
        climbed = Dot(h.truck->transform().position() - start, along);
    }
    EXPECT_GE(climbed, 25) << "metres up the ramp in " << seconds << " s";
    EXPECT_TRUE(h.AllOnBoard());
    EXPECT_LT(h.Shift(), 0.1f);
}

// The last level is the longest, bendiest and hilliest, with the dinosaur egg on board; the level's
// own fail surfaces remove the load if it touches them.
TEST_P(EveryTruck, HaulsTheLastLevelToItsFinishOnTheAutopilot) {
    static const auto level = [] {
        auto t = std::make_unique<Template>("Level10");
        content::BuildLevel(content::LevelByNumber(10), t->root());
        return t;
    }();
    // The level's dressing reports missing sounds and the selected level: not what is tested here.
    const LogSink previous = SetLogSink([](LogLevel, std::string_view) {});
    Instantiate(level->root(), Vec3{}, Quat{});
    const GameObject* start = GameObject::Find("StartPos");
    ASSERT_NE(start, nullptr);
    Haul h = Place(GetParam(), content::kGoodsCount - 1, start->transform().position(),
                   start->transform().rotation());
    DriveInput::autopilot = true;
    float seconds = 0, lowest = 1;
    while (seconds < 400 && !h.controller->IsLevelCompleted && GameObject::Find("Goods")) {
        Step();
        seconds += kStep;
        lowest = std::min(lowest, h.Upright());
    }
    SetLogSink(previous);
    EXPECT_TRUE(h.controller->IsLevelCompleted) << "after " << seconds << " s";
    EXPECT_NE(GameObject::Find("Goods"), nullptr) << "the load touched the ground after " << seconds << " s";
    EXPECT_GT(lowest, 0.85f) << "the truck leans no more than some 30°";
}

INSTANTIATE_TEST_SUITE_P(Fleet, EveryTruck, ::testing::Range(0, content::kTruckCount),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Truck" + std::to_string(p.param + 1);
                         });

}  // namespace
}  // namespace dh::test
