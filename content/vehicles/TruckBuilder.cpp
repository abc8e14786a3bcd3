// Assembles a truck template from its row and its model: the Rigidbody, the TruckController with
// the running gear in a VehicleSpec, the engine's sound, the colliders of cab, chassis and load
// bed, the painted body, the wheels the vehicle kit draws, the driver's eye and the goods' spawn
// point.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/vehicles/CabInterior.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/TruckModel.h"
#include "content/vehicles/TruckTable.h"
#include "game/CabPaint.h"
#include "game/EngineSound.h"
#include "game/SteeringWheel.h"
#include "game/TruckController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

namespace dh::content {

namespace {

using fleet::BonnetBottom;
using fleet::kBodyClearance;
using fleet::Layout;
using fleet::TruckRow;

// ---- physics --------------------------------------------------------------------------------------

GameObject* Part(const char* name, GameObject& parent) {
    return GameObject::Create(name, &parent);
}

BoxCollider& Box(GameObject& o, Vec3 size, Vec3 groundCentre, float friction) {
    auto& b = o.AddComponent<BoxCollider>();
    b.size = size;
    b.center = {groundCentre.x, groundCentre.y - fleet::kRootHeight, groundCentre.z};
    b.friction = friction;
    return b;
}

// Body colliders slide along walls; the deck holds the load.
constexpr float kBodyFriction = 0.4f;
constexpr float kDeckFriction = 0.9f;

void Colliders(const TruckRow& r, const Layout& l, GameObject& root) {
    GameObject& cab = *Part("Cab", root);
    const float floor = std::max(r.cabFloor, kBodyClearance), h = r.cabRoof - floor;
    Box(cab, {r.cabWidth, h, r.cabLength}, {0, floor + h / 2, l.cabFront - r.cabLength / 2}, kBodyFriction);
    if (r.cab == fleet::CabStyle::Bonnet) {
        const float bottom = BonnetBottom(r);
        Box(cab, {r.bonnetWidth, r.bonnetTop - bottom, r.bonnetLength},
            {0, (r.bonnetTop + bottom) / 2, r.nose - r.bonnetLength / 2}, kBodyFriction);
    }
    // The frame under the cab and under the bed: what scrapes first when a wheel drops off an edge.
    // Nothing fills the gap between them, so what slides off the deck's front falls to the road.
    const float frameTop = std::min(l.deckBottom, std::max(r.cabFloor, kBodyClearance) + 0.2f);
    const float frameBottom = std::max(kBodyClearance, frameTop - 0.45f);
    if (frameTop - frameBottom > 0.08f) {
        GameObject& chassis = *Part("Chassis", root);
        const float frameH = frameTop - frameBottom, frameY = (frameTop + frameBottom) / 2;
        const float front = r.nose - 0.3f;
        Box(chassis, {1.05f, frameH, front - l.cabRear}, {0, frameY, (front + l.cabRear) / 2}, kBodyFriction);
        Box(chassis, {1.05f, frameH, r.deckLength}, {0, frameY, (l.deckFront + l.deckRear) / 2},
            kBodyFriction);
    }

    // The bed: the deck first (the load's floor), then the rails.
    GameObject& bed = *Part("LoadBed", root);
    const float zc = (l.deckFront + l.deckRear) / 2;
    Box(bed, {r.deckWidth, fleet::kDeckThickness, r.deckLength},
        {0, r.deckTop - fleet::kDeckThickness / 2, zc}, kDeckFriction);
    const float t = fleet::kRailThickness, rh = r.railHeight;
    for (float s : {-1.0f, 1.0f}) {
        GameObject& rail = *Part(s < 0 ? "RailLeft" : "RailRight", bed);
        Box(rail, {t, rh, r.deckLength}, {s * (r.deckWidth / 2 - t / 2), r.deckTop + rh / 2, zc},
            kBodyFriction);
    }
    Box(*Part("TailRail", bed), {r.deckWidth, rh, t}, {0, r.deckTop + rh / 2, l.deckRear + t / 2},
        kBodyFriction);
    if (r.extras & fleet::kStakes) {
        for (float s : {-1.0f, 1.0f})
            for (int i = 0; i < 4; ++i) {
                const float z = l.deckRear + 0.3f + (r.deckLength - 0.6f) * static_cast<float>(i) / 3;
                Box(*Part("Stake", bed), {0.1f, 1.0f, 0.1f},
                    {s * (r.deckWidth / 2 - 0.05f), r.deckTop + 0.5f, z}, kBodyFriction);
            }
    }
}

VehicleSpec SpecOf(const TruckRow& r) {
    VehicleSpec s;
    const float sag = fleet::StaticSag(r);
    for (std::size_t a = 0; a < r.axles.size(); ++a) {
        const fleet::AxleRow& axle = r.axles[a];
        for (float side : {-1.0f, 1.0f}) {
            WheelSpec w;
            w.position = {side * r.track, axle.radius + sag - fleet::kRootHeight, axle.z};
            w.radius = axle.radius;
            w.suspensionRestLength = 0.35f;
            // Small wheels under a low deck have little room to rise.
            w.suspensionTravel = axle.radius < 0.45f ? 0.18f : 0.25f;
            w.steer = axle.steer;
            w.drive = axle.drive;
            w.handbrake = a > 0;
            w.visual = "Wheel" + std::to_string(a + 1) + (side < 0 ? "L" : "R");
            s.wheels.push_back(w);
        }
    }
    const float span = r.maxRpm - r.idleRpm;
    s.engine.idleRpm = r.idleRpm;
    s.engine.maxRpm = r.maxRpm;
    s.engine.torqueCurve = {{r.idleRpm, 0.72f * r.peakTorque},
                            {r.idleRpm + 0.3f * span, 0.96f * r.peakTorque},
                            {r.idleRpm + 0.5f * span, r.peakTorque},
                            {r.idleRpm + 0.75f * span, 0.92f * r.peakTorque},
                            {r.maxRpm, 0.75f * r.peakTorque}};
    s.engine.engineBrakeTorque = 0.3f * r.peakTorque;
    s.gearbox.ratios = r.ratios;
    s.gearbox.reverseRatio = r.ratios.front() * 1.05f;
    s.gearbox.finalDrive = r.finalDrive;
    s.gearbox.shiftTime = r.shiftTime;
    s.gearbox.shiftUpRpm = r.idleRpm + 0.82f * span;
    s.gearbox.shiftDownRpm = r.idleRpm + 0.32f * span;
    s.topSpeedKmh = r.topSpeedKmh;
    s.brakeDeceleration = r.brakeDeceleration;
    s.maxSteerAngle = r.maxSteerAngle;
    s.suspensionFrequency = r.suspensionFrequency;
    s.suspensionDamping = r.suspensionDamping;
    // Anti-roll bars keep the tall bodies flat in bends; the tyres roll the body only a little.
    s.antiRollStiffness = 12 * r.mass;
    s.rollInfluence = 0.15f;
    s.tyreGrip = 1.15f;
    return s;
}

}  // namespace

void BuildTruck(int index, GameObject& root) {
    index = std::clamp(index, 0, kTruckCount - 1);
    const TruckRow& r = fleet::Trucks()[static_cast<std::size_t>(index)];
    const Layout l = LayoutOf(r);
    root.tag = "Player";

    auto& body = root.AddComponent<Rigidbody>();
    body.mass = r.mass;
    body.centerOfMass = {0, r.centreOfMass.x - fleet::kRootHeight, r.centreOfMass.y};
    body.angularDrag = 0.1f;  // a body rocked on its springs settles within a bounce or two
    auto& controller = root.AddComponent<TruckController>();
    controller.setup = SpecOf(r);
    root.AddComponent<EngineSound>();
    Colliders(r, l, root);

    GameObject* paint = GameObject::Create("Body", &root);
    paint->tag = "CarTexture";
    auto& renderer = paint->AddComponent<MeshRenderer>();
    renderer.mesh = Share(fleet::BodyMesh(r, l));
    renderer.SetSharedMaterials({fleet::PaintMaterial(index), fleet::TrimMaterial()});
    renderer.layer = fleet::kBodyLayer;
    // The driver view's cab, inside the body and in the same paint; the wheel turns with the steering.
    GameObject* cab = GameObject::Create("CabInterior", &root);
    auto& inside = cab->AddComponent<MeshRenderer>();
    inside.mesh = Share(fleet::CabInteriorMesh(r, l));
    inside.SetSharedMaterials({renderer.sharedMaterial(0), fleet::TrimMaterial()});
    inside.castShadows = false;
    cab->AddComponent<CabPaint>();
    GameObject* steering = GameObject::Create("SteeringWheel", cab);
    const Vec3 hub = fleet::SteeringWheelCentre(r, l);
    steering->transform().localPosition = {hub.x, hub.y - fleet::kRootHeight, hub.z};
    steering->transform().localRotation = Quat::Euler(fleet::kSteeringWheelLean, 0, 0);
    steering->AddComponent<MeshRenderer>(Share(fleet::SteeringWheelMesh()), fleet::TrimMaterial()).castShadows = false;
    steering->AddComponent<SteeringWheel>();

    // Both wheels of an axle share a mesh; the kit turns and places them.
    const VehicleSpec& setup = controller.setup;
    std::shared_ptr<const Mesh> axleMesh;
    for (std::size_t i = 0; i < setup.wheels.size(); ++i) {
        const WheelSpec& w = setup.wheels[i];
        if (i % 2 == 0) axleMesh = fleet::AxleWheelMesh(r, i / 2);
        GameObject* wheel = GameObject::Create(w.visual, &root);
        wheel->transform().localPosition = w.position;
        wheel->AddComponent<MeshRenderer>(axleMesh, fleet::WheelMaterial());
    }

    // The driver sits on the left, far enough behind the windscreen to see the wheel and the road.
    GameObject* eye = GameObject::Create("DriverCam", &root);
    eye->tag = "DriverCam";
    const Vec3 eyeAt = fleet::DriverEye(r, l);
    eye->transform().localPosition = {eyeAt.x, eyeAt.y - fleet::kRootHeight, eyeAt.z};

    GameObject* spawn = GameObject::Create("GoodsSpawnPoint", &root);
    spawn->tag = "GoodsSpawnPoint";
    spawn->transform().localPosition = {0, r.deckTop + 0.3f - fleet::kRootHeight,
                                        (l.deckFront + l.deckRear) / 2};
}

}  // namespace dh::content
