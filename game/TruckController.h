// The player's truck: the vehicle kit's controller with what the level adds — the current truck
// (`mee`), the last checkpoint entered, and the finish.
#pragma once

#include <utility>
#include <vector>

#include "platform/physics/VehicleController.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class TruckController : public Behaviour<TruckController, VehicleController> {
public:
    static inline TruckController* mee = nullptr;

    GameObject* RespawnPoint = nullptr;
    bool isCheckpointHit = false;
    bool IsLevelCompleted = false;

    TruckController() = default;
    TruckController(const TruckController& other) : Behaviour(other) {}  // each new truck starts afresh

    void Awake() override { ClaimSingleton(mee, *this); }
    // The controls of this step: the autopilot's while it is on, else the driver's.
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    // A truck of several colliders enters a volume once per collider; the level hears it once.
    std::vector<std::pair<GameObject*, int>> inside_;
    int autopilotWaypoint_ = 0;
};

}  // namespace dh
