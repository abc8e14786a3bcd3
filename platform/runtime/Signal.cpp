// The slot bookkeeping behind every Signal: a slot disconnected while no pass runs leaves the list at
// once; during a pass it is only marked, and the list is tidied when the last pass ends.
#include "platform/runtime/Signal.h"

#include <algorithm>

namespace dh::internal {

void SlotBase::Cut() noexcept {
    if (SignalCore* c = core) c->Remove(*this);
}

void SignalCore::Add(std::shared_ptr<SlotBase> slot) {
    // A list that is connected to and cut from often, and seldom emitted, stays short.
    if (anyRemoved && emitting == 0) Compact();
    slot->core = this;
    slots.push_back(std::move(slot));
}

void SignalCore::Remove(SlotBase& slot) noexcept {
    slot.connected = false;
    slot.core = nullptr;
    if (emitting > 0) {
        anyRemoved = true;
        return;
    }
    auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.get() == &slot; });
    if (it != slots.end()) slots.erase(it);
}

void SignalCore::Close() noexcept {
    for (auto& s : slots) {
        s->connected = false;
        s->core = nullptr;
    }
    if (emitting > 0) {
        anyRemoved = true;
    } else {
        slots.clear();
        anyRemoved = false;
    }
}

std::size_t SignalCore::Count() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s->connected; }));
}

void SignalCore::Compact() noexcept {
    std::erase_if(slots, [](const auto& s) { return !s->connected; });
    anyRemoved = false;
}

}  // namespace dh::internal
