// A VehicleController's wheels on Bullet's raycast vehicle: inputs to wheel forces before the step,
// wheel poses and readings after it.
#include "platform/physics/internal/VehicleRig.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/PhysicsWorld.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"

namespace dh::internal {
namespace {

constexpr float kGravity = 9.81f;
// Throttle against the motion brakes until the truck is this slow (m/s), then drives the other way.
constexpr float kReverseSpeed = 0.5f;

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}

// Wheel rays: they pass through the vehicle itself and through trigger volumes, and meet what the
// body's colliders would meet.
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(const PhysicsWorld& world, const BodyEntry& body) : world_(world), body_(body) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        std::uint32_t mask = body_.info.collidesWith ? body_.info.collidesWith : Physics::kAllLayers;
        btVector3 point, normal;
        float fraction = 0;
        ColliderEntry* hit = world_.CastRay(from, to, mask, false, &body_, point, normal, fraction);
        if (!hit) return nullptr;
        result.m_hitPointInWorld = point;
        result.m_hitNormalInWorld = normal;
        result.m_distFraction = fraction;
        return hit;
    }

  private:
    const PhysicsWorld& world_;
    const BodyEntry& body_;
};

}  // namespace

VehicleRig::VehicleRig(PhysicsWorld& world, BodyEntry& body, VehicleController& controller)
    : world_(world), body_(body), controller_(controller), revision_(*controller.revision_) {
    const VehicleSpec& s = controller.setup;
    raycaster_ = std::make_unique<WheelRaycaster>(world, body);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body.body.get(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z

    // Bullet's spring and damper rates are per kilogram of chassis, shared by the wheels: from a
    // bounce frequency they come out the same for a light van and a heavy tipper.
    const float wheels = static_cast<float>(std::max<std::size_t>(1, s.wheels.size()));
    const float omega = 2 * std::numbers::pi_v<float> * std::max(0.1f, s.suspensionFrequency);
    const float stiffness = omega * omega / wheels;
    const float damping = 2 * std::max(0.0f, s.suspensionDamping) * omega / wheels;
    const float mass = body.rb->mass > 0 ? body.rb->mass : 1;

    for (const WheelSpec& w : s.wheels) {
        // Bullet's wheel hangs below its suspension's top, in the frame of the centre of mass.
        btVector3 top = ToBt(w.position + Vec3{0, w.suspensionRestLength, 0}) - body.com;
        btWheelInfo& info = vehicle_->addWheel(top, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               w.suspensionRestLength, w.radius, tuning, w.steer);
        info.m_suspensionStiffness = stiffness;
        info.m_wheelsDampingCompression = damping;
        info.m_wheelsDampingRelaxation = damping * 1.5f;
        info.m_frictionSlip = s.tyreGrip;
        info.m_rollInfluence = s.rollInfluence;
        info.m_maxSuspensionTravelCm = w.suspensionTravel * 100;
        info.m_maxSuspensionForce = mass * kGravity * 8 / wheels;
        std::uint64_t id = 0;
        if (!w.visual.empty()) {
            if (GameObject* v = controller.gameObject().FindChild(w.visual)) {
                id = RuntimeAccess::IdOf(*v);
            } else {
                LogError("VehicleController on '", controller.gameObject().name, "': no wheel object '",
                         w.visual, "'");
            }
        }
        visuals_.push_back(id);
        if (w.drive) ++driven_;
    }
    // An axle: a wheel left of the centre line and the nearest one right of it, front to back alike.
    std::vector<bool> used(s.wheels.size(), false);
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        if (s.wheels[i].position.x >= 0) continue;
        int best = -1;
        float bestGap = 0.3f;
        for (std::size_t j = 0; j < s.wheels.size(); ++j) {
            if (used[j] || s.wheels[j].position.x <= 0) continue;
            float gap = std::fabs(s.wheels[j].position.z - s.wheels[i].position.z);
            if (gap < bestGap) {
                bestGap = gap;
                best = static_cast<int>(j);
            }
        }
        if (best >= 0) {
            used[static_cast<std::size_t>(best)] = true;
            axles_.emplace_back(static_cast<int>(i), best);
        }
    }
    Reset();
}

VehicleRig::~VehicleRig() = default;

bool VehicleRig::Fits(const VehicleController& controller) const {
    return &controller == &controller_ && *controller.revision_ == revision_;
}

void VehicleRig::Reset() {
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        w.m_deltaRotation = 0;
        w.m_engineForce = 0;
        w.m_brake = 0;
        w.m_steering = 0;
        // Read for the tyres' force limit before the first wheel update fills it in.
        w.m_wheelsSuspensionForce = 0;
    }
    drivetrain_.Reset();
    steerAngle_ = 0;
    Telemetry(0);
}

void VehicleRig::PreStep(float dt) {
    const VehicleSpec& s = controller_.setup;
    const int n = vehicle_->getNumWheels();
    if (n == 0) return;
    if (body_.kinematic) {
        // Frozen: no forces at all, wheels standing still.
        for (int i = 0; i < n; ++i) vehicle_->getWheelInfo(i).m_deltaRotation = 0;
        return;
    }
    btRigidBody& chassis = *body_.body;
    const bool on = controller_.isActiveAndEnabled();
    const float throttle = on ? *controller_.throttle_ : 0;
    const float brakeIn = on ? *controller_.brake_ : 0;
    const float steerIn = on ? *controller_.steer_ : 0;
    const bool handbrake = on && *controller_.handbrake_;

    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    const btVector3 forward = basis.getColumn(2);
    const btVector3 up = basis.getColumn(1);
    const btVector3 velocity = chassis.getLinearVelocity();
    const float v = forward.dot(velocity);
    const float kmh = std::fabs(v) * 3.6f;

    // The lock narrows with speed, and the wheels turn at a steady rate.
    const float t = s.steerReferenceKmh > 0 ? std::clamp(kmh / s.steerReferenceKmh, 0.0f, 1.0f) : 1.0f;
    const float lock = s.maxSteerAngle + (s.highSpeedSteerAngle - s.maxSteerAngle) * t;
    const float turn = s.steerRate * dt;
    steerAngle_ += std::clamp(steerIn * lock - steerAngle_, -turn, turn);
    for (int i = 0; i < n; ++i)
        vehicle_->setSteeringValue(s.wheels[static_cast<std::size_t>(i)].steer ? Radians(steerAngle_) : 0, i);

    float drive = 0;
    int direction = 0;
    float brake = brakeIn;
    if (throttle > 0) {
        if (v < -kReverseSpeed) {
            brake = std::max(brake, throttle);
        } else {
            drive = throttle;
            direction = 1;
        }
    } else if (throttle < 0) {
        if (v > kReverseSpeed) {
            brake = std::max(brake, -throttle);
        } else {
            drive = -throttle;
            direction = -1;
        }
    }
    if (brake > 0.01f) drive = 0;  // two pedals at once: the brake wins
    const float mass = body_.rb->mass > 0 ? body_.rb->mass : 1;
    const Drivetrain::Output out = drivetrain_.Step(s, dt, drive, direction, v, mass);

    int handbraked = 0;
    for (const WheelSpec& w : s.wheels) handbraked += w.handbrake ? 1 : 0;
    const float perWheel = mass / static_cast<float>(n);
    const float rolling = s.rollingResistance * perWheel * kGravity;
    const float braking = brake * s.brakeDeceleration * perWheel;
    const float handbraking =
        handbrake && handbraked > 0 ? s.handbrakeDeceleration * mass / static_cast<float>(handbraked) : 0;
    for (int i = 0; i < n; ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        const WheelSpec& ws = s.wheels[static_cast<std::size_t>(i)];
        // A tyre passes on no more than its load times its grip; Bullet itself limits only the
        // force across the wheel, not along it.
        const float limit = s.tyreGrip * std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce);
        float engine = ws.drive && driven_ > 0 ? out.driveForce / static_cast<float>(driven_) : 0;
        engine = std::clamp(engine, -limit, limit);
        float hold = rolling + braking + (ws.handbrake ? handbraking : 0) +
                     (ws.drive && driven_ > 0 ? out.engineBrakeForce / static_cast<float>(driven_) : 0);
        hold = std::min(hold, limit);
        vehicle_->applyEngineForce(engine, i);
        // Bullet takes the brake as the most impulse per step that may stop the wheel's rolling.
        vehicle_->setBrake(engine != 0 ? 0 : hold * dt, i);
    }

    chassis.applyCentralForce(-velocity * velocity.length() * s.airDrag);

    if (s.antiRollStiffness > 0) {
        for (auto [l, r] : axles_) {
            const btWheelInfo& wl = vehicle_->getWheelInfo(l);
            const btWheelInfo& wr = vehicle_->getWheelInfo(r);
            auto squeeze = [](const btWheelInfo& w) {
                return w.m_raycastInfo.m_isInContact
                           ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength
                           : 0;
            };
            // The more squeezed side is lifted, the other pulled down: the body leans less.
            const float f = (squeeze(wl) - squeeze(wr)) * s.antiRollStiffness;
            const btVector3 com = chassis.getCenterOfMassPosition();
            if (wl.m_raycastInfo.m_isInContact)
                chassis.applyForce(up * f, wl.m_raycastInfo.m_hardPointWS - com);
            if (wr.m_raycastInfo.m_isInContact)
                chassis.applyForce(up * -f, wr.m_raycastInfo.m_hardPointWS - com);
        }
    }

    // Bullet's own vehicle step (wheel rays, suspension, tyres): Bullet's time, not ours.
    const auto start = std::chrono::steady_clock::now();
    vehicle_->updateVehicle(dt);
    world_.CountBulletTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void VehicleRig::PostStep() {
    const int n = vehicle_->getNumWheels();
    // The wheels' poses after the step: Bullet's own vehicle work, its time, not ours.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        // Placing the wheel forgets whether its ray touched; the next step and the readings need it.
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        const bool down = w.m_raycastInfo.m_isInContact;
        vehicle_->updateWheelTransform(i, false);
        w.m_raycastInfo.m_isInContact = down;
    }
    world_.CountBulletTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    World& objects = world_.runtime().world();
    for (int i = 0; i < n; ++i) {
        std::uint64_t id = visuals_[static_cast<std::size_t>(i)];
        if (!id) continue;
        if (GameObject* o = objects.FindById(id)) {
            const btTransform& t = vehicle_->getWheelInfo(i).m_worldTransform;
            o->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        }
    }
    const btRigidBody& chassis = *body_.body;
    Telemetry(body_.kinematic
                  ? 0
                  : chassis.getWorldTransform().getBasis().getColumn(2).dot(chassis.getLinearVelocity()));
}

void VehicleRig::Telemetry(float forwardSpeed) {
    auto& r = *controller_.readings_;
    const int n = vehicle_->getNumWheels();
    r.speedKmh = forwardSpeed * 3.6f;
    r.rpm = body_.kinematic || drivetrain_.rpm() == 0 ? controller_.setup.engine.idleRpm : drivetrain_.rpm();
    r.gear = drivetrain_.gear();
    r.steerAngle = steerAngle_;
    r.grounded.assign(static_cast<std::size_t>(n), false);
    r.wheelsOnGround = 0;
    for (int i = 0; i < n; ++i) {
        bool down = vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
        r.grounded[static_cast<std::size_t>(i)] = down;
        r.wheelsOnGround += down ? 1 : 0;
    }
}

}  // namespace dh::internal
