// Timed calls of named operations in scaled time.
//
// The calls wait in a two-level wheel of time buckets. The fine ring holds the next half second
// in buckets of 1/16384 s; the coarse ring holds the next minute in buckets of 1/64 s, each poured
// into the fine ring once it fits there; calls further out wait in a heap until the coarse ring
// reaches them. A frame fires the fine buckets it has passed, each sorted on its own: a bucket
// holds a handful of calls, so firing costs about the same with a thousand calls pending or a
// hundred thousand, and scheduling one within the minute is a push onto a vector.
//
// A call holds no pointer to its owner: it names the owner's record (and the record's generation)
// and the operation's index (and that operation's generation). Cancelling bumps a generation, so
// the calls it cancels are skipped when they come up, and firing touches only the small tables of
// the owners, not a record per call.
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
    Scheduler();
    ~Scheduler();

    // A call of `operation` on `owner` at scaled time `due`, again every `repeat` seconds if > 0.
    // The operation must be one the owner has.
    void Schedule(Component& owner, std::string_view operation, double due, float repeat);
    // A call owned by the runtime itself (a delayed destroy).
    void ScheduleFn(double due, std::function<void()> fn);
    void Cancel(Component& owner, std::string_view operation);
    void CancelAll(Component& owner);
    bool Has(const Component& owner, std::string_view operation) const;
    // Fires every call due at `now` that was scheduled before the pass began, earliest first (by
    // due time, then in the order they were made).
    void Run(double now);
    std::size_t Pending() const { return live_; }

private:
    static constexpr int kFinePerSecond = 16384;
    static constexpr std::int64_t kFineBuckets = 8192;  // half a second: longer than any frame
    static constexpr int kFinePerCoarse = 256;          // coarse buckets of 1/64 s
    static constexpr std::int64_t kCoarseBuckets = 4096;  // 64 s
    static constexpr std::uint32_t kRuntimeOwner = 0xffffffffu;  // `op` indexes fns_

    struct Entry {
        double due;
        std::uint64_t seq;
        float repeat;
        std::uint32_t owner;  // index into owners_, or kRuntimeOwner
        std::uint32_t ownerGen;
        std::uint32_t op;  // the operation's index on the owner, or into fns_
        std::uint32_t opGen;
    };
    struct OpState {
        std::uint32_t gen = 0;
        std::uint32_t pending = 0;
    };
    struct Owner {
        Component* component = nullptr;
        std::uint32_t gen = 0;
        std::uint32_t pending = 0;
        std::vector<OpState> ops;  // by the operation's index on the component
    };

    std::uint32_t OwnerOf(Component& c);
    std::int64_t FineBucketOf(double due) const;
    // New calls: held back while a pass runs, placed otherwise.
    void Insert(const Entry& e);
    // Into the fine ring, the coarse ring or the heap, by due time.
    void Place(const Entry& e);
    // After base_ moved: pours the coarse buckets that now fit into the fine ring, and brings the
    // heap's calls that the coarse ring now reaches into it.
    void Turn();
    void FireDue(std::int64_t bucket, double now, bool whole);
    // The first fine bucket from `from` to `to` (less than a lap apart) that holds calls, or to + 1.
    std::int64_t NextFilled(std::int64_t from, std::int64_t to) const;
    void Fire(const Entry& e);

    std::vector<Owner> owners_;
    std::vector<std::uint32_t> freeOwners_;
    std::vector<std::function<void()>> fns_;
    std::vector<std::uint32_t> freeFns_;

    std::vector<std::vector<Entry>> fine_;    // fine bucket b lives at b % kFineBuckets
    std::vector<std::uint64_t> filled_;       // a bit per fine bucket that holds calls: a frame skips the rest
    std::vector<std::vector<Entry>> coarse_;  // coarse bucket c at c % kCoarseBuckets
    std::int64_t base_ = 0;                   // the first fine bucket: the one `now` was in
    std::int64_t coarseBase_ = 0;             // the first coarse bucket not yet poured
    std::vector<Entry> far_;                  // a heap of calls beyond the coarse ring, earliest on top
    std::vector<Entry> deferred_;             // made during a pass: placed after it
    bool running_ = false;

    std::uint64_t nextSeq_ = 0;
    std::size_t live_ = 0;
    std::string firing_;  // the name of the call being made, reused so firing does not allocate
};

}  // namespace dh::internal
