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

    TruckFollowCamera() = default;
    TruckFollowCamera(const TruckFollowCamera& other) : Behaviour(other) {}

    void Awake() override { ClaimSingleton(mee, *this); }
    // With no target yet, the camera picks up the player's truck.
    void Start() override;
    // Takes the vehicle from `Target`.
    void Follow() override;

protected:
    void Track(float dt) override;

private:
    bool inCab_ = false;
};

}  // namespace dh
