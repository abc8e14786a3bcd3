// What the runtime costs a frame: one frame over 1,000 objects against the bare loop of the same
// 1,000 virtual calls, the heap allocations of a steady frame (there must be none), and timed calls
// scheduled and fired with many pending.
//
// Allocations are counted by replacing the global operator new in this program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

// ---- counted allocations ---------------------------------------------------------------------------

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void* CountedAlloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return CountedAlignedAlloc(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return CountedAlignedAlloc(size, a);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace dh {
namespace {

constexpr int kObjects = 1000;
constexpr double kFrame = 1.0 / 60;

// The least a game component does each frame.
class Counter : public Behaviour<Counter> {
  public:
    Counter() { Operation("Tick", &Counter::Tick); }
    std::uint64_t count = 0;
    void Update() override { ++count; }
    void Tick() { ++count; }
};

// A runtime with `n` active objects of one Counter each, past their first frames.
struct CounterScene {
    Runtime rt{RuntimeConfig{{}, 0.5, 1}};
    std::vector<Counter*> counters;
    explicit CounterScene(int n = kObjects) {
        counters.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            counters.push_back(&GameObject::Create("Obj" + std::to_string(i))->AddComponent<Counter>());
        for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    }
};

void BM_RuntimeFrame(benchmark::State& state) {
    CounterScene w;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        w.rt.Frame(kFrame);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    benchmark::DoNotOptimize(w.counters.front()->count);
    state.counters["objects"] = kObjects;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kNanosecond);

// The same 1,000 components, their Update called straight from a vector.
void BM_PlainVirtualLoop(benchmark::State& state) {
    CounterScene w;
    std::vector<Component*> components(w.counters.begin(), w.counters.end());
    for (auto _ : state) {
        for (Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(w.counters.front()->count);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kNanosecond);

// A routine that wakes every frame, as a blinking prompt does.
Routine EveryFrame(Counter* c) {
    for (;;) {
        co_await NextFrame();
        ++c->count;
    }
}
Routine Sleeper(double scaled, double real) {
    for (;;) {
        co_await Wait(scaled);
        co_await WaitRealtime(real);
    }
}

// A steady frame of a lived-in scene: nothing made, nothing due, yet routines waking and waiting,
// timed calls pending, disabled components, an inactive subtree, kept objects and main-thread work.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    CounterScene w;
    for (int i = 0; i < 50; ++i) {
        Counter* c = w.counters[static_cast<std::size_t>(i)];
        c->StartCoroutine(EveryFrame(c));
        c->StartCoroutine(Sleeper(1e6, 0.01));
        c->InvokeRepeating("Tick", 1e6f, 1.0f);
    }
    for (int i = 50; i < 100; ++i) w.counters[static_cast<std::size_t>(i)]->SetEnabled(false);
    GameObject* panel = GameObject::Create("Panel");
    for (int i = 0; i < 20; ++i) GameObject::Create("Item", panel)->AddComponent<Counter>();
    panel->SetActive(false);
    Counter& manager = GameObject::Create("Manager")->AddComponent<Counter>();
    KeepAcrossLoads(&manager.gameObject());
    // A small answer arrives from another thread each frame; posting happens outside the frame.
    auto answer = [&manager] { ++manager.count; };
    for (int i = 0; i < 3; ++i) {
        w.rt.mainThread().Post(answer);
        w.rt.Frame(kFrame);
    }

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        w.rt.mainThread().Post(answer);
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        w.rt.Frame(kFrame);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    const double perFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    if (allocations != 0)
        state.SkipWithError(("a steady frame allocated: " + std::to_string(perFrame) + " per frame").c_str());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kNanosecond);

// ---- timed calls -------------------------------------------------------------------------------

constexpr int kOwners = 64;  // the calls are spread over components, as a scene's are

// Schedules `n` calls at random times over the next `span` seconds, round-robin over the owners.
void ScheduleMany(const std::vector<Counter*>& owners, int n, double span, std::mt19937& rng) {
    std::uniform_real_distribution<float> delay(0.001f, static_cast<float>(span));
    for (int i = 0; i < n; ++i) owners[static_cast<std::size_t>(i % kOwners)]->Invoke("Tick", delay(rng));
}

// Cost of one Invoke with n already pending (n from 1k to 100k): log n expected.
void BM_InvokeSchedule(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(7);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<CounterScene>(kOwners);
        ScheduleMany(w->counters, n, 100, rng);  // pending, far off
        state.ResumeTiming();
        ScheduleMany(w->counters, n, 100, rng);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InvokeSchedule)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

// Cost of firing each of n due calls in one frame, with n more still pending behind them.
void BM_InvokeFire(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(11);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<CounterScene>(kOwners);
        ScheduleMany(w->counters, n, 0.25, rng);  // due within this frame
        ScheduleMany(w->counters, n, 100, rng);   // pending behind them
        state.ResumeTiming();
        w->rt.Frame(0.3);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InvokeFire)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

// Prints the console report and keeps each benchmark's time for the summary lines: the median
// when repetitions are asked for, else the one run.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so logs and CI output stay plain text.
    SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) {
                failed = true;
                continue;
            }
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                nsPerIteration[name] = r.GetAdjustedRealTime();
                fromMedian.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !fromMedian.count(name)) {
                nsPerIteration[name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerIteration;
    std::set<std::string> fromMedian;
    bool failed = false;
};

}  // namespace
}  // namespace dh

int main(int argc, char** argv) {
    // The runtime's own log lines (none are expected) stay out of the report.
    dh::SetLogSink([](dh::LogLevel, std::string_view) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    dh::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& t = reporter.nsPerIteration;
    if (t.count("BM_RuntimeFrame") && t.count("BM_PlainVirtualLoop")) {
        const double ratio = t["BM_RuntimeFrame"] / t["BM_PlainVirtualLoop"];
        // Reported, not enforced: a loaded machine moves timings; the allocation check above is exact.
        std::printf(
            "frame over %d objects: %.0f ns; plain loop of the same calls: %.0f ns; ratio %.2f (%s 3)\n",
            dh::kObjects, t["BM_RuntimeFrame"], t["BM_PlainVirtualLoop"], ratio,
            ratio <= 3 ? "within" : "MISSES the target of");
    }
    for (int n : {1000, 10000, 100000}) {
        const std::string s = "BM_InvokeSchedule/" + std::to_string(n),
                          f = "BM_InvokeFire/" + std::to_string(n);
        if (t.count(s) && t.count(f))
            std::printf("timed calls, %6d pending: schedule %.1f ns each, fire %.1f ns each\n", n, t[s] / n,
                        t[f] / n);
    }
    if (t.count("BM_InvokeFire/1000") && t.count("BM_InvokeFire/100000")) {
        const double ratio = (t["BM_InvokeFire/100000"] / 100000) / (t["BM_InvokeFire/1000"] / 1000);
        std::printf("timed calls: firing one with 100000 pending over with 1000: ratio %.2f (%s 1.5)\n", ratio,
                    ratio <= 1.5 ? "within" : "MISSES the target of");
    }
    return reporter.failed ? 1 : 0;
}
