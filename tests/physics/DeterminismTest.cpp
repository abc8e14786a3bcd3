// The same scene with the same inputs moves the same way, step for step, to the last bit.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/physics/PhysicsTestSupport.h"

namespace dh {
namespace {

// Crates dropped onto a loaded truck's path, the truck driven, steered and braked through them;
// every body's pose after every step.
std::vector<float> DropAndDrive(int steps) {
    Runtime rt(test::PhysicsConfig());
    GameObject* g = GameObject::Create("Ground");
    g->transform().localPosition = {0, -0.5f, 0};
    g->AddComponent<BoxCollider>().size = {200, 1, 200};
    test::Truck truck = test::MakeTruck({0, 1, 0});
    test::Load(truck);
    std::vector<Rigidbody*> bodies = truck.goods;
    bodies.push_back(truck.body);
    for (int i = 0; i < 5; ++i) {
        GameObject* o = GameObject::Create("Crate");
        o->transform().localPosition = {0.4f * static_cast<float>(i % 2), 3 + static_cast<float>(i),
                                        14 + 1.5f * static_cast<float>(i)};
        o->AddComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
        auto& rb = o->AddComponent<Rigidbody>();
        rb.mass = 30;
        bodies.push_back(&rb);
    }
    std::vector<float> trace;
    for (int i = 0; i < steps; ++i) {
        if (i == 10) truck.controller->SetInputs(1, 0, 0.2f);
        if (i == 120) truck.controller->SetInputs(0, 1, -0.5f);
        rt.Frame(0.02);
        for (Rigidbody* b : bodies) {
            Vec3 p = b->transform().position();
            Quat q = b->transform().rotation();
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
    }
    return trace;
}

TEST(DeterminismTest, TheSameDropAndDriveGivesBitIdenticalPoses) {
    const int steps = 200;
    std::vector<float> first = DropAndDrive(steps);
    std::vector<float> second = DropAndDrive(steps);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The scene did something: the truck went some way.
    const std::size_t truck = 6 * 7;  // the truck's pose follows the six goods'
    const std::size_t last = first.size() - 12 * 7;
    EXPECT_GT(first[last + truck + 2], 10) << "the truck drove on";
}

}  // namespace
}  // namespace dh
