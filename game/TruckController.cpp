// Checkpoints and the finish, and the source of the truck's controls.
#include "game/TruckController.h"

#include <algorithm>

#include "game/Autopilot.h"
#include "game/DriveInput.h"
#include "game/GameManager.h"
#include "game/Route.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Log.h"

namespace dh {

// Feeds the vehicle its controls every physics step and turns trigger contacts into level events.
// For each volume, inside_ holds how many of the truck's colliders are in it. The enter handler
// raises the count and acts on the first one alone; the exit handler lowers it.
void TruckController::FixedUpdate() {
    if (DriveInput::autopilot && Route::current) {
        AutopilotControls c = Autopilot::Steer(*this, *Route::current, autopilotWaypoint_);
        SetInputs(c.throttle, c.brake, c.steer);
    } else {
        SetInputs(DriveInput::throttle, DriveInput::brake, DriveInput::steer);
    }
}

void TruckController::OnTriggerEnter(Collider& other) {
    GameObject* volume = &other.gameObject();
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](auto& p) { return p.first == volume; });
    if (it != inside_.end()) {
        // A further collider of the same truck: with three colliders the count runs 1, 2, 3 and
        // the tags below are checked just once.
        ++it->second;
        return;
    }
    inside_.emplace_back(volume, 1);

    if (volume->CompareTag("Checkpoint")) {
        isCheckpointHit = true;
        RespawnPoint = volume;
        Log("Triggered with checkpoint");
        Log("Respawn position is::::", RespawnPoint->transform().position());
        Log("Respawn rotation is::::", RespawnPoint->transform().rotation());
    }
    if (volume->CompareTag("LevelCompleteCol")) {
        Log("It is going to level complete", gameObject().name);
        IsLevelCompleted = true;
        Destroy(volume);
        if (GameManager::mee) {
            GameManager::mee->Invoke("LoadLevelComplete", 1);
            GameManager::mee->timerEnd = false;
        }
    }
}

void TruckController::OnTriggerExit(Collider& other) {
    GameObject* volume = &other.gameObject();
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](auto& p) { return p.first == volume; });
    // The entry goes when the last collider leaves, so driving in again counts as a new entry. An
    // exit with no entry is ignored.
    if (it != inside_.end() && --it->second <= 0) inside_.erase(it);
}

}  // namespace dh
