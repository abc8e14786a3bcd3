// Press and release bindings.
#include "platform/ui/PointerBindings.h"

#include "platform/runtime/Hook.h"

namespace dh {
namespace {
void Call(const std::vector<Binding>& bindings) {
    auto copy = bindings;  // a handler may edit the list
    for (auto& b : copy) {
        if (!b.target) continue;
        Component& target = *b.target;
        SafeCall(target, b.operation.c_str(), [&] { target.CallOperation(b.operation, b.argument); });
    }
}
}  // namespace

void PointerBindings::Awake() { Hold(false); }

void PointerBindings::Hold(bool held) {
    for (auto& c : enableWhileHeld)
        if (c) c->SetEnabled(held);
}

void PointerBindings::OnPointerDown(const PointerEvent&) {
    // Two fingers enable the components once but run the press bindings twice.
    if (fingers_++ == 0) Hold(true);
    Call(onPointerDown);
}

void PointerBindings::OnPointerUp(const PointerEvent&) {
    // A lift that comes after OnDisable cleared the count is dropped; otherwise the count would
    // reach -1 and the next press would not enable the components.
    if (fingers_ == 0) return;
    if (--fingers_ == 0) Hold(false);
    Call(onPointerUp);
}

void PointerBindings::OnDisable() {
    if (fingers_ == 0) return;
    // Cleared before the bindings run, which happens once however many fingers were down.
    fingers_ = 0;
    Hold(false);
    Call(onPointerUp);
}

}  // namespace dh
