// Timed calls of named operations in scaled time. A binary heap keeps scheduling and firing at
// O(log n); cancelling leaves a stale heap entry that is skipped when it comes up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {
class Component;
}

namespace dh::internal {

class Scheduler {
public:
    // A call of `operation` on `owner` at scaled time `due`, again every `repeat` seconds if > 0.
    void Schedule(Component& owner, std::string_view operation, double due, double repeat);
    // A call owned by the runtime itself (a delayed destroy).
    void ScheduleFn(double due, std::function<void()> fn);
    void Cancel(Component& owner, std::string_view operation);
    void CancelAll(Component& owner);
    bool Has(const Component& owner, std::string_view operation) const;
    // Fires every call due at `now` that was scheduled before the pass began, earliest first.
    void Run(double now);
    std::size_t Pending() const { return live_; }

private:
    struct Slot {
        Component* owner = nullptr;
        std::string operation;
        std::function<void()> fn;
        double repeat = 0;
        std::uint32_t gen = 0;
        std::uint32_t ownerIndex = 0;  // where the owner's list holds this slot: removal is O(1)
        bool live = false;
    };
    struct Entry {
        double due;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t gen;
    };
    std::uint32_t NewSlot();
    void FreeSlot(std::uint32_t slot);
    void Push(double due, std::uint32_t slot);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> heap_;
    std::uint64_t nextSeq_ = 0;
    std::size_t live_ = 0;
    std::string firing_;  // the name of the call being made, reused so firing does not allocate
    std::vector<Entry> later_;  // due entries scheduled during a pass, put back after it
};

}  // namespace dh::internal
