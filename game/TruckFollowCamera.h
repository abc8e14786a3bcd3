// The level's camera: the kit's follow camera with the level's `Target`. Following the truck's
// "DriverCam" point puts the camera in the cab (the driver view); following anything else trails
// the truck from behind (the follow view).
#pragma once

#include "platform/physics/VehicleFollowCamera.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class TruckFollowCamera : public Behaviour<TruckFollowCamera, VehicleFollowCamera> {
public:
    static inline TruckFollowCamera* mee = nullptr;
    GameObject* Target = nullptr;
    // An object whose yaw swings the follow view round the truck (the player turns it by a drag);
    // none: always from behind. Following anew puts it back behind.
    Ref<GameObject> Orbit;

    TruckFollowCamera() = default;
    TruckFollowCamera(const TruckFollowCamera& other) : Behaviour(other), Orbit(other.Orbit) {}

    void Awake() override { ClaimSingleton(mee, *this); }
    // With no target yet, the camera picks up the player's truck.
    void Start() override;
    // Takes the vehicle from `Target`.
    void Follow() override;

protected:
    void Track(float dt) override;
    float OrbitYaw() const override;

private:
    bool inCab_ = false;
};

}  // namespace dh
