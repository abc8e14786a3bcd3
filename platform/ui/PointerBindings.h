// Calls of named operations on a pointer's press and release of a page element (a swipe area that
// switches a look-around on while a finger is on it), and components that are enabled only while a
// finger is down on it.
#pragma once

#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class PointerBindings : public Behaviour<PointerBindings> {
public:
    std::vector<Binding> onPointerDown, onPointerUp;
    std::vector<Ref<Component>> enableWhileHeld;  // disabled from the start and while no finger is down

    void Awake() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    // Leaving the screen is a release of every finger on it.
    void OnDisable() override;

private:
    void Hold(bool held);
    int fingers_ = 0;
};

}  // namespace dh
