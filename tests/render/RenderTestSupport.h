// Shared by the render, animation and audio tests: captured log errors, a runtime of one empty
// scene driven by hand, and geometry checks of meshes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh::test {

// Collects error lines while it lives, then puts the previous sink back.
class ErrorCapture {
public:
    ErrorCapture() {
        previous_ = SetLogSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
    }
    ~ErrorCapture() { SetLogSink(std::move(previous_)); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    bool Saw(std::string_view part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> errors;

private:
    LogSink previous_;
};

inline RuntimeConfig Scenes(std::vector<SceneDef> scenes = {}) {
    RuntimeConfig c;
    c.scenes = std::move(scenes);
    c.seed = 7;
    return c;
}

inline void Frames(Runtime& rt, int n, double dt) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
}

inline void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what = {}) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

inline Vec3 FaceNormal(const Mesh& m, std::size_t tri) {
    const Vec3 a = m.positions[m.indices[tri * 3]], b = m.positions[m.indices[tri * 3 + 1]],
               c = m.positions[m.indices[tri * 3 + 2]];
    return Cross(b - a, c - a);
}

// The enclosed volume by the divergence theorem: positive when every triangle faces out.
inline double SignedVolume(const Mesh& m) {
    double v = 0;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const Vec3 a = m.positions[m.indices[t * 3]], b = m.positions[m.indices[t * 3 + 1]],
                   c = m.positions[m.indices[t * 3 + 2]];
        v += static_cast<double>(Dot(a, Cross(b, c)));
    }
    return v / 6.0;
}

// Closed and consistently wound: with vertices welded by position, every directed edge appears
// exactly once and its reverse exactly once. Returns what breaks that, or "".
inline std::string WatertightProblem(const Mesh& m) {
    std::map<std::tuple<long, long, long>, int> weld;
    std::vector<int> id(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 p = m.positions[i];
        auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        id[i] = weld.emplace(key, static_cast<int>(weld.size())).first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const int a = id[m.indices[t * 3 + static_cast<std::size_t>(k)]];
            const int b = id[m.indices[t * 3 + static_cast<std::size_t>((k + 1) % 3)]];
            if (a == b) return "a triangle with a collapsed edge";
            ++edges[{a, b}];
        }
    }
    for (const auto& [e, n] : edges) {
        if (n != 1) return "an edge used " + std::to_string(n) + " times the same way";
        if (!edges.count({e.second, e.first})) return "an open edge";
    }
    return "";
}

}  // namespace dh::test
