// Fixtures for the physics tests: a runtime driven by hand, ground and crates, a component that
// writes down the collision and trigger events it hears, and a flatbed test truck with its load.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/VehicleController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh {
// Readable vectors in failure messages.
inline void PrintTo(Vec3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace dh

namespace dh::test {

inline RuntimeConfig PhysicsConfig() {
    RuntimeConfig config;
    config.seed = 1;
    return config;
}

// What a Listener heard: "TriggerEnter Checkpoint", with the other side's object and details.
struct Heard {
    std::string what;   // hook without "On": "TriggerEnter", "CollisionExit", …
    std::string other;  // the other collider's object's name
    std::string otherTag;
    Vec3 normal;
    Vec3 relativeVelocity;
    std::string Line() const { return what + " " + other; }
};

// Writes down every physics event it hears; Stay events only while `noteStays` is set. `onEvent`
// runs after each one is written down, so a test can act from inside a handler.
class Listener : public Behaviour<Listener> {
  public:
    std::vector<Heard> heard;
    bool noteStays = false;
    std::function<void(Listener&, const Heard&)> onEvent;

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", *c.collider, &c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider, &c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider, &c); }

    // The lines heard, Stays left out.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const Heard& h : heard)
            if (h.what.find("Stay") == std::string::npos) out.push_back(h.Line());
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Heard& h : heard) n += h.what == what ? 1 : 0;
        return n;
    }

  private:
    void Note(const char* what, Collider& other, const Collision* c = nullptr) {
        if (!noteStays && std::string_view(what).find("Stay") != std::string_view::npos) return;
        Heard h{what, other.gameObject().name, other.gameObject().tag, c ? c->normal : Vec3{},
                c ? c->relativeVelocity : Vec3{}};
        heard.push_back(h);
        if (onEvent) onEvent(*this, h);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    Runtime rt{PhysicsConfig()};

    // Runs whole frames of 1/50 s, one fixed step each, of the runtime made last (a test may make
    // one of its own for each row of a table).
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Runtime::Current()->Frame(0.02);
    }
    static void Seconds(float s) { Steps(static_cast<int>(std::lround(s / 0.02f))); }

    // A static box whose top face is at height `top`.
    static GameObject* Ground(float top = 0, Vec3 size = {400, 1, 400}, std::string name = "Ground") {
        GameObject* g = GameObject::Create(std::move(name));
        g->transform().localPosition = {0, top - size.y / 2, 0};
        g->AddComponent<BoxCollider>().size = size;
        return g;
    }

    static Rigidbody& Crate(std::string name, Vec3 position, float edge = 1, float mass = 10) {
        GameObject* o = GameObject::Create(std::move(name));
        o->tag = "Crate";
        o->transform().localPosition = position;
        o->AddComponent<BoxCollider>().size = {edge, edge, edge};
        Rigidbody& rb = o->AddComponent<Rigidbody>();
        rb.mass = mass;
        return rb;
    }
};

// ---- the test truck -------------------------------------------------------------------------------

// A six-tonne flatbed: a chassis slab, a load bed on a child object (open on every side: what
// slides far enough falls off), four wheels with objects to draw them, rear-wheel drive.
struct Truck {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    VehicleController* controller = nullptr;
    GameObject* bed = nullptr;
    std::vector<Rigidbody*> goods;

    static constexpr float kBedTop = 0.45f;  // above the root's origin
    static constexpr float kBedFront = 2.2f;
    static constexpr float kBedBack = -3.4f;
    static constexpr float kBedHalfWidth = 1.2f;

    Vec3 position() const { return root->transform().position(); }
    float speedKmh() const { return controller->speedKmh(); }
    // Goods still on the bed: above its top and within its edges, in the truck's frame.
    int GoodsOnBoard() const {
        int n = 0;
        for (Rigidbody* g : goods) {
            Vec3 local = root->transform().InverseTransformPoint(g->transform().position());
            bool over = std::fabs(local.x) < kBedHalfWidth && local.z > kBedBack && local.z < kBedFront;
            n += over && local.y > kBedTop ? 1 : 0;
        }
        return n;
    }
};

inline VehicleSpec TruckSpec() {
    VehicleSpec s;
    auto wheel = [](Vec3 p, bool front, std::string visual) {
        WheelSpec w;
        w.position = p;
        w.radius = 0.5f;
        w.steer = front;
        w.drive = !front;
        w.handbrake = !front;
        w.visual = std::move(visual);
        return w;
    };
    s.wheels = {wheel({-1.05f, -0.45f, 2.4f}, true, "WheelFL"), wheel({1.05f, -0.45f, 2.4f}, true, "WheelFR"),
                wheel({-1.05f, -0.45f, -2.2f}, false, "WheelRL"),
                wheel({1.05f, -0.45f, -2.2f}, false, "WheelRR")};
    s.antiRollStiffness = 60000;
    return s;
}

// The truck at `position` (its root's origin, the chassis centre), facing +Z rotated by `yaw`.
inline Truck MakeTruck(Vec3 position, float yawDegrees = 0) {
    Truck t;
    t.root = GameObject::Create("Truck");
    t.root->tag = "Player";
    t.root->transform().localPosition = position;
    t.root->transform().localRotation = Quat::Euler(0, yawDegrees, 0);
    auto& chassis = t.root->AddComponent<BoxCollider>();
    chassis.size = {2.4f, 0.5f, 7.0f};
    chassis.friction = 0.5f;
    t.bed = GameObject::Create("LoadBed", t.root);
    t.bed->transform().localPosition = {0, 0.35f, -0.6f};
    auto& bed = t.bed->AddComponent<BoxCollider>();
    bed.size = {2.4f, 0.2f, 5.6f};
    bed.friction = 0.6f;
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) GameObject::Create(name, t.root);
    t.body = &t.root->AddComponent<Rigidbody>();
    t.body->mass = 6000;
    t.body->centerOfMass = {0, -0.35f, 0};
    t.controller = &t.root->AddComponent<VehicleController>();
    t.controller->setup = TruckSpec();
    return t;
}

// Six 150 kg crates of goods, two abreast in three rows, just above the bed.
inline void Load(Truck& t) {
    int i = 0;
    for (float z : {1.2f, 0.0f, -1.2f}) {
        for (float x : {-0.55f, 0.55f}) {
            GameObject* g = GameObject::Create("Goods" + std::to_string(i++));
            g->tag = "Goods";
            g->transform().localPosition =
                t.root->transform().TransformPoint({x, Truck::kBedTop + 0.41f, z - 0.6f});
            g->transform().localRotation = t.root->transform().rotation();
            auto& box = g->AddComponent<BoxCollider>();
            box.size = {0.8f, 0.8f, 0.8f};
            box.friction = 0.6f;
            auto& rb = g->AddComponent<Rigidbody>();
            rb.mass = 150;
            t.goods.push_back(&rb);
        }
    }
}

}  // namespace dh::test
