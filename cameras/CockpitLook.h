// The driver view's look-around in a moving cab. While its object (the cockpit overlay) is shown,
// the look-around (a cameraControl on the view's camera) is on: it sits at the driver's eye, and
// turns with the truck, so that a swipe looks round from wherever the truck is heading. It starts
// looking ahead, level with the horizon; when the overlay goes, the look-around goes off.
#pragma once

#include <cstdint>
#include <string>

#include "cameras/cameraControl.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace dh {

class CockpitLook : public Behaviour<CockpitLook> {
public:
    Ref<cameraControl> look;
    std::string eyeTag = "DriverCam";
    // The renderer layer the driver view leaves out (the body's shell round the cab), or −1.
    int hiddenLayer = -1;

    CockpitLook() = default;
    CockpitLook(const CockpitLook& other)
        : Behaviour(other), look(other.look), eyeTag(other.eyeTag), hiddenLayer(other.hiddenLayer) {}

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    GameObject* Eye() const;
    void HideLayer(bool hide);
    static float Heading(const GameObject& eye);
    std::uint64_t eye_ = 0;
    float heading_ = 0;
    bool fresh_ = false;  // the first frame since shown: it looks ahead from there
};

}  // namespace dh
