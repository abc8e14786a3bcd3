// Timed calls: two rings of time buckets for the next minute, a heap for later, and per-owner
// records whose generations tell live calls from cancelled ones.
#include "platform/runtime/internal/Scheduler.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/internal/World.h"

namespace dh::internal {
namespace {
constexpr auto Earlier = [](const auto& a, const auto& b) {
    if (a.due != b.due) return a.due < b.due;
    return a.seq < b.seq;
};
// std::push_heap builds a max-heap: "later" puts the earliest call on top.
constexpr auto Later = [](const auto& a, const auto& b) { return Earlier(b, a); };
}  // namespace

Scheduler::Scheduler()
    : fine_(kFineBuckets),
      filled_(kFineBuckets / 64),
      coarse_(kCoarseBuckets),
      coarseBase_(kFineBuckets / kFinePerCoarse) {}
Scheduler::~Scheduler() = default;

std::int64_t Scheduler::FineBucketOf(double due) const {
    // Far enough out to be "never" without overflowing the bucket number.
    constexpr double kLast = 1e15;
    const double b = std::floor(due * kFinePerSecond);
    if (!(b < kLast)) return static_cast<std::int64_t>(kLast);
    return std::max(static_cast<std::int64_t>(b), base_);
}

std::uint32_t Scheduler::OwnerOf(Component& c) {
    std::uint32_t& seat = RuntimeAccess::TimedOwner(c);
    if (seat != 0) return seat - 1;
    std::uint32_t i;
    if (!freeOwners_.empty()) {
        i = freeOwners_.back();
        freeOwners_.pop_back();
    } else {
        i = static_cast<std::uint32_t>(owners_.size());
        owners_.emplace_back();
    }
    owners_[i].component = &c;
    seat = i + 1;
    return i;
}

void Scheduler::Insert(const Entry& e) {
    if (running_) {
        deferred_.push_back(e);
        return;
    }
    Place(e);
}

void Scheduler::Place(const Entry& e) {
    const std::int64_t fine = FineBucketOf(e.due);
    const std::int64_t coarse = fine / kFinePerCoarse;
    if (coarse < coarseBase_) {
        // Its coarse bucket was poured already, so it lies within the fine ring.
        const auto i = static_cast<std::size_t>(fine % kFineBuckets);
        fine_[i].push_back(e);
        filled_[i / 64] |= std::uint64_t{1} << (i % 64);
    } else if (coarse < coarseBase_ + kCoarseBuckets) {
        coarse_[static_cast<std::size_t>(coarse % kCoarseBuckets)].push_back(e);
    } else {
        far_.push_back(e);
        std::push_heap(far_.begin(), far_.end(), Later);
    }
}

void Scheduler::Turn() {
    // A coarse bucket is poured once all of it fits in the fine ring.
    const std::int64_t fits = (base_ + kFineBuckets) / kFinePerCoarse;
    while (coarseBase_ < fits) {
        std::vector<Entry>& bucket = coarse_[static_cast<std::size_t>(coarseBase_ % kCoarseBuckets)];
        ++coarseBase_;
        for (const Entry& e : bucket) Place(e);
        bucket.clear();
    }
    while (!far_.empty() && FineBucketOf(far_.front().due) / kFinePerCoarse < coarseBase_ + kCoarseBuckets) {
        std::pop_heap(far_.begin(), far_.end(), Later);
        const Entry e = far_.back();
        far_.pop_back();
        Place(e);
    }
}

void Scheduler::Schedule(Component& owner, std::string_view operation, double due, float repeat) {
    const int index = RuntimeAccess::OperationIndex(owner, operation);
    if (index < 0) return;  // the component checks before it asks
    const std::uint32_t i = OwnerOf(owner);
    Owner& o = owners_[i];
    const auto op = static_cast<std::uint32_t>(index);
    if (o.ops.size() <= op) o.ops.resize(op + 1);
    OpState& s = o.ops[op];
    ++s.pending;
    ++o.pending;
    ++live_;
    Insert({due, nextSeq_++, repeat, i, o.gen, op, s.gen});
}

void Scheduler::ScheduleFn(double due, std::function<void()> fn) {
    std::uint32_t i;
    if (!freeFns_.empty()) {
        i = freeFns_.back();
        freeFns_.pop_back();
        fns_[i] = std::move(fn);
    } else {
        i = static_cast<std::uint32_t>(fns_.size());
        fns_.push_back(std::move(fn));
    }
    ++live_;
    Insert({due, nextSeq_++, 0, kRuntimeOwner, 0, i, 0});
}

void Scheduler::Cancel(Component& owner, std::string_view operation) {
    const std::uint32_t seat = RuntimeAccess::TimedOwner(owner);
    const int index = RuntimeAccess::OperationIndex(owner, operation);
    if (seat == 0 || index < 0) return;
    Owner& o = owners_[seat - 1];
    if (static_cast<std::size_t>(index) >= o.ops.size()) return;
    OpState& s = o.ops[static_cast<std::size_t>(index)];
    live_ -= s.pending;
    o.pending -= s.pending;
    s.pending = 0;
    ++s.gen;  // its calls still in the ring or the heap are skipped when they come up
}

void Scheduler::CancelAll(Component& owner) {
    std::uint32_t& seat = RuntimeAccess::TimedOwner(owner);
    if (seat == 0) return;
    const std::uint32_t i = seat - 1;
    Owner& o = owners_[i];
    live_ -= o.pending;
    o.pending = 0;
    ++o.gen;
    o.ops.clear();
    o.component = nullptr;
    freeOwners_.push_back(i);
    seat = 0;
}

bool Scheduler::Has(const Component& owner, std::string_view operation) const {
    const std::uint32_t seat = RuntimeAccess::TimedOwner(const_cast<Component&>(owner));
    const int index = RuntimeAccess::OperationIndex(owner, operation);
    if (seat == 0 || index < 0) return false;
    const Owner& o = owners_[seat - 1];
    return static_cast<std::size_t>(index) < o.ops.size() && o.ops[static_cast<std::size_t>(index)].pending > 0;
}

std::int64_t Scheduler::NextFilled(std::int64_t from, std::int64_t to) const {
    for (std::int64_t b = from; b <= to;) {
        const auto i = static_cast<std::size_t>(b % kFineBuckets);
        const std::uint64_t word = filled_[i / 64] >> (i % 64);
        if (word != 0) return std::min(b + std::countr_zero(word), to + 1);
        b += static_cast<std::int64_t>(64 - i % 64);  // the ring's length is a whole number of words
    }
    return to + 1;
}

void Scheduler::FireDue(std::int64_t b, double now, bool whole) {
    const auto i = static_cast<std::size_t>(b % kFineBuckets);
    std::vector<Entry>& bucket = fine_[i];
    auto end = whole ? bucket.end()
                     : std::partition(bucket.begin(), bucket.end(), [now](const Entry& e) { return e.due <= now; });
    std::sort(bucket.begin(), end, Earlier);
    // Firing leaves the buckets alone (what it schedules waits in deferred_), so the bucket is
    // walked where it lies.
    for (auto it = bucket.begin(); it != end; ++it) Fire(*it);
    bucket.erase(bucket.begin(), end);
    if (bucket.empty()) filled_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
}

void Scheduler::Run(double now) {
    if (running_) return;
    const std::int64_t nowBucket = FineBucketOf(now);
    // Calls made during the pass (a repeating call's next turn included) wait for the next one.
    running_ = true;
    for (;;) {
        // The buckets the clock has passed are due whole; the one it is in, up to `now`. Buckets
        // come in time order and each is sorted before it fires.
        const std::int64_t last = std::min(nowBucket, base_ + kFineBuckets - 1);
        for (std::int64_t b = NextFilled(base_, last); b <= last; b = NextFilled(b + 1, last))
            FireDue(b, now, b < nowBucket);
        if (last == nowBucket) break;
        // More than the ring's length in one pass: turn it by a whole lap and go on.
        base_ = last + 1;
        Turn();
    }
    running_ = false;
    base_ = nowBucket;
    Turn();
    for (const Entry& e : deferred_) Place(e);
    deferred_.clear();
}

void Scheduler::Fire(const Entry& e) {
    if (e.owner == kRuntimeOwner) {
        auto fn = std::move(fns_[e.op]);
        fns_[e.op] = nullptr;
        freeFns_.push_back(e.op);
        --live_;
        try {
            fn();
        } catch (const std::exception& ex) {
            LogError("Timed call failed: ", ex.what());
        }
        return;
    }
    Owner& o = owners_[e.owner];
    if (o.gen != e.ownerGen) return;  // the owner cancelled all or went
    OpState& s = o.ops[e.op];
    if (s.gen != e.opGen) return;  // cancelled by name
    Component* owner = o.component;
    if (e.repeat > 0) {
        Entry next = e;
        next.due += e.repeat;
        next.seq = nextSeq_++;
        Insert(next);
    } else {
        --s.pending;
        --o.pending;
        --live_;
    }
    if (RuntimeAccess::IsDestroyed(*owner)) return;
    firing_.assign(RuntimeAccess::OperationName(*owner, e.op));  // the call may move the names
    CallHook(*owner, firing_.c_str(), [&] { RuntimeAccess::CallOperationAt(*owner, e.op); });
}

}  // namespace dh::internal
