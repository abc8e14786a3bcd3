// What the rotation and matrix arithmetic costs per call, over a ring of varied inputs so that
// nothing folds away: the quaternion and matrix products a transform chain and a camera make,
// rotated vectors, look rotations, Euler construction and read-back, blends and inverses.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "platform/render/Mat4.h"
#include "platform/runtime/Math.h"

namespace dh {
namespace {

// Inputs in each array. Every index steps with `(i + 1) % kRing`, so 255 is followed by 0 and no
// read leaves the arrays, however many iterations run.
constexpr std::size_t kRing = 256;

// Parallel arrays: `placements[i]` is built from `vectors[i]` and `rotations[i]`, so the fill must
// set those two first.
struct Inputs {
    std::array<Quat, kRing> rotations;
    std::array<Vec3, kRing> vectors;
    std::array<Mat4, kRing> placements;
    std::array<float, kRing> shares;
};

// Filled once, on the first call, then shared read-only. Each benchmark calls it before its timed
// loop, so the fill is never counted.
const Inputs& Ring() {
    static const Inputs in = [] {
        Inputs r;
        for (std::size_t i = 0; i < kRing; ++i) {
            const auto f = static_cast<float>(i);
            r.rotations[i] = Quat::Euler(f * 7.3f - 200, f * 13.1f, f * 3.7f - 90);
            // y runs from 1.5 to 4.05 and x and z never vanish together, so no vector has zero
            // length or lies along the y axis, which would leave a look rotation without a clear
            // heading.
            r.vectors[i] = {f * 0.37f - 40, 1.5f + f * 0.01f, 20 - f * 0.21f};
            // The scale stays above zero on each axis (x 1 to 3.55, z 2 down to 1.235), so every
            // placement can be inverted.
            r.placements[i] = Mat4::TRS(r.vectors[i], r.rotations[i], {1 + f * 0.01f, 1, 2 - f * 0.003f});
            // Covers 0 to 1 with both ends: i = 16 gives 1, i = 17 starts again at 0.
            r.shares[i] = static_cast<float>(i % 17) / 16.0f;
        }
        return r;
    }();
    return in;
}

void BM_QuatProduct(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        // `DoNotOptimize` keeps the unused product from being dropped. The index step is timed
        // with it, here and in the benchmarks below.
        benchmark::DoNotOptimize(in.rotations[i] * in.rotations[(i + 1) % kRing]);
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_QuatProduct);

void BM_QuatRotateVector(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(in.rotations[i] * in.vectors[i]);
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_QuatRotateVector);

void BM_Euler(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        // The vectors serve as angles here, a narrower span than the ones the ring's rotations
        // were built from.
        benchmark::DoNotOptimize(Quat::Euler(in.vectors[i]));
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_Euler);

void BM_EulerAngles(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(in.rotations[i].EulerAngles());
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_EulerAngles);

void BM_LookRotation(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quat::LookRotation(in.vectors[i]));
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_LookRotation);

void BM_Slerp(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Slerp(in.rotations[i], in.rotations[(i + 1) % kRing], in.shares[i]));
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_Slerp);

void BM_Mat4TRS(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mat4::TRS(in.vectors[i], in.rotations[i], {1, 2, 1}));
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_Mat4TRS);

void BM_Mat4Product(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(in.placements[i] * in.placements[(i + 1) % kRing]);
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_Mat4Product);

void BM_Mat4Inverse(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(in.placements[i].Inverse());
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_Mat4Inverse);

void BM_Mat4MultiplyPoint3x4(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        // The offset of 3 avoids transforming the matrix's own translation, `vectors[i]`; at i =
        // 253 it wraps to vector 0.
        benchmark::DoNotOptimize(in.placements[i].MultiplyPoint3x4(in.vectors[(i + 3) % kRing]));
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_Mat4MultiplyPoint3x4);

void BM_Perspective(benchmark::State& state) {
    const Inputs& in = Ring();
    std::size_t i = 0;
    for (auto _ : state) {
        // Only the first argument varies, from 40 to 70: a share of 0.5 gives 55.
        benchmark::DoNotOptimize(Mat4::Perspective(40 + in.shares[i] * 30, 16.0f / 9, 0.3f, 1000));
        i = (i + 1) % kRing;
    }
}
BENCHMARK(BM_Perspective);

}  // namespace
}  // namespace dh

// Defines `main`, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
