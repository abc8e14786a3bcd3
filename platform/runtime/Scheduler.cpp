// Timed calls: slots hold the calls, the heap orders them by due time and then by scheduling order.
#include "platform/runtime/internal/Scheduler.h"

#include <algorithm>

#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/internal/World.h"

namespace dh::internal {
namespace {
// std::push_heap builds a max-heap: "greater" puts the earliest call on top.
constexpr auto Later = [](const auto& a, const auto& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
};
}  // namespace

std::uint32_t Scheduler::NewSlot() {
    std::uint32_t s;
    if (!free_.empty()) {
        s = free_.back();
        free_.pop_back();
    } else {
        s = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[s].live = true;
    ++live_;
    return s;
}

void Scheduler::FreeSlot(std::uint32_t s) {
    Slot& slot = slots_[s];
    if (!slot.live) return;
    if (slot.owner) {
        // Swap-remove from the owner's list: a component with thousands pending stays O(1).
        auto& mine = RuntimeAccess::TimedSlots(*slot.owner);
        const std::uint32_t moved = mine.back();
        mine[slot.ownerIndex] = moved;
        slots_[moved].ownerIndex = slot.ownerIndex;
        mine.pop_back();
    }
    slot.live = false;
    slot.owner = nullptr;
    slot.fn = nullptr;
    slot.operation.clear();
    ++slot.gen;  // its heap entries are now stale
    free_.push_back(s);
    --live_;
}

void Scheduler::Push(double due, std::uint32_t s) {
    heap_.push_back({due, nextSeq_++, s, slots_[s].gen});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void Scheduler::Schedule(Component& owner, std::string_view operation, double due, double repeat) {
    std::uint32_t s = NewSlot();
    Slot& slot = slots_[s];
    slot.owner = &owner;
    slot.operation.assign(operation);
    slot.repeat = repeat;
    auto& mine = RuntimeAccess::TimedSlots(owner);
    slot.ownerIndex = static_cast<std::uint32_t>(mine.size());
    mine.push_back(s);
    Push(due, s);
}

void Scheduler::ScheduleFn(double due, std::function<void()> fn) {
    std::uint32_t s = NewSlot();
    slots_[s].fn = std::move(fn);
    slots_[s].repeat = 0;
    Push(due, s);
}

void Scheduler::Cancel(Component& owner, std::string_view operation) {
    // Backwards: FreeSlot moves the last entry into the freed place, one already looked at.
    auto& mine = RuntimeAccess::TimedSlots(owner);
    for (std::size_t i = mine.size(); i-- > 0;)
        if (slots_[mine[i]].operation == operation) FreeSlot(mine[i]);
}

void Scheduler::CancelAll(Component& owner) {
    auto& mine = RuntimeAccess::TimedSlots(owner);
    while (!mine.empty()) FreeSlot(mine.back());
}

bool Scheduler::Has(const Component& owner, std::string_view operation) const {
    for (std::uint32_t s : RuntimeAccess::TimedSlots(const_cast<Component&>(owner)))
        if (slots_[s].operation == operation) return true;
    return false;
}

void Scheduler::Run(double now) {
    // Calls scheduled during this pass (a repeating call's next turn included) wait for the next
    // one; they are set aside rather than ending the pass, so older calls due behind them still fire.
    const std::uint64_t limit = nextSeq_;
    later_.clear();
    while (!heap_.empty()) {
        const Entry top = heap_.front();
        if (top.due > now) break;
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        heap_.pop_back();
        if (top.seq >= limit) {
            later_.push_back(top);
            continue;
        }
        Slot& slot = slots_[top.slot];
        if (!slot.live || slot.gen != top.gen) continue;  // cancelled

        if (slot.owner) {
            Component* owner = slot.owner;
            firing_.assign(slot.operation);  // the slot may be freed or reused by the call
            if (slot.repeat > 0) {
                Push(top.due + slot.repeat, top.slot);
            } else {
                FreeSlot(top.slot);
            }
            if (RuntimeAccess::IsDestroyed(*owner)) continue;
            CallHook(*owner, firing_.c_str(), [&] { owner->CallOperation(firing_); });
        } else {
            auto fn = std::move(slot.fn);
            FreeSlot(top.slot);
            try {
                fn();
            } catch (const std::exception& e) {
                LogError("Timed call failed: ", e.what());
            }
        }
    }
    for (const Entry& e : later_) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }
}

}  // namespace dh::internal
