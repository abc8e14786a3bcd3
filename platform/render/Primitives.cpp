// The primitive builders. Round shapes are lathed: a profile in the (radius, height) half-plane,
// from the bottom round the outside to the top, swept about Y. Going up the profile and round
// the axis keeps every triangle facing out.
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/runtime/Log.h"

namespace dh::Primitives {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Writer {
    Mesh& mesh;

    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // v10 lies to the right of v00 and v01 above it, as seen from the side the quad faces.
    void Quad(std::uint32_t v00, std::uint32_t v10, std::uint32_t v01, std::uint32_t v11) {
        Tri(v00, v01, v10);
        Tri(v01, v11, v10);
    }
};

Mesh Finish(Mesh m, const char* name) {
    m.name = name;
    m.RecalculateBounds();
    return m;
}

// A point of a lathe profile: place, normal and texture row.
struct ProfilePoint {
    float r, y;    // distance from the axis, height
    float nr, ny;  // normal in the (radius, height) plane
    float v;
};

enum class LatheUv { Wrap, CapTop, CapBottom };

// Sweeps one smooth run of profile points about Y. Points on the axis become poles: one vertex per
// segment (so each fan triangle gets its own texture column) and no degenerate triangles.
void Lathe(Writer& w, const std::vector<ProfilePoint>& strip, int segments, LatheUv uvMode, float capRadius) {
    std::vector<std::uint32_t> prev, cur;
    bool prevPole = false;
    for (std::size_t k = 0; k < strip.size(); ++k) {
        const ProfilePoint& p = strip[k];
        const bool pole = p.r <= 1e-7f;
        cur.clear();
        const int count = pole ? segments : segments + 1;  // the seam is doubled for the texture
        for (int i = 0; i < count; ++i) {
            const float u = (static_cast<float>(i) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
            const float lon = u * 2.0f * kPi;
            // Increasing longitude runs to the right as seen from outside.
            const Vec3 dir{-std::sin(lon), 0, std::cos(lon)};
            const Vec3 pos = dir * (pole ? 0.0f : p.r) + Vec3{0, p.y, 0};
            const Vec3 n = Normalized(dir * p.nr + Vec3{0, p.ny, 0});
            Vec2 uv{u, p.v};
            if (uvMode != LatheUv::Wrap) {
                const float s = 0.5f / capRadius;
                uv = {0.5f + pos.x * s, uvMode == LatheUv::CapTop ? 0.5f + pos.z * s : 0.5f - pos.z * s};
            }
            cur.push_back(w.Vertex(pos, n, uv));
        }
        if (k > 0 && !(prevPole && pole)) {
            for (int i = 0; i < segments; ++i) {
                const auto ui = static_cast<std::size_t>(i);
                if (prevPole) {
                    w.Tri(cur[ui], cur[ui + 1], prev[ui]);
                } else if (pole) {
                    w.Tri(prev[ui], cur[ui], prev[ui + 1]);
                } else {
                    w.Quad(prev[ui], prev[ui + 1], cur[ui], cur[ui + 1]);
                }
            }
        }
        std::swap(prev, cur);
        prevPole = pole;
    }
}

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

Mesh Box(Vec3 size) {
    Mesh m;
    Writer w{m};
    const Vec3 h = size * 0.5f;
    // Per face: outward normal, then the axes that run right and up across it as seen from outside.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        auto corner = [&](float su, float sv) {
            const Vec3 local = f.n + f.u * su + f.v * sv;  // on the unit cube
            return w.Vertex(Vec3::Scale(local, h), f.n, {(su + 1) * 0.5f, (sv + 1) * 0.5f});
        };
        const auto v00 = corner(-1, -1), v10 = corner(1, -1), v01 = corner(-1, 1), v11 = corner(1, 1);
        w.Quad(v00, v10, v01, v11);
    }
    return Finish(std::move(m), "Box");
}

Mesh Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> strip;
    for (int j = 0; j <= rings; ++j) {
        const float a = -kPi / 2 + kPi * static_cast<float>(j) / static_cast<float>(rings);
        const bool pole = j == 0 || j == rings;
        const float c = pole ? 0.0f : std::cos(a), s = pole ? (j == 0 ? -1.0f : 1.0f) : std::sin(a);
        strip.push_back({radius * c, radius * s, c, s, static_cast<float>(j) / static_cast<float>(rings)});
    }
    Mesh m;
    Writer w{m};
    Lathe(w, strip, segments, LatheUv::Wrap, radius);
    return Finish(std::move(m), "Sphere");
}

Mesh Frustum(float bottomRadius, float topRadius, float height, int segments, bool caps) {
    segments = std::max(segments, 3);
    bottomRadius = std::max(bottomRadius, 0.0f);
    topRadius = std::max(topRadius, 0.0f);
    const float y0 = -height / 2, y1 = height / 2;
    // The side's normal is its profile direction turned a quarter outwards.
    const Vec3 side = Normalized(Vec3{height, -(topRadius - bottomRadius), 0});
    Mesh m;
    Writer w{m};
    if (caps && bottomRadius > 0)
        Lathe(w, {{0, y0, 0, -1, 0}, {bottomRadius, y0, 0, -1, 1}}, segments, LatheUv::CapBottom, bottomRadius);
    Lathe(w, {{bottomRadius, y0, side.x, side.y, 0}, {topRadius, y1, side.x, side.y, 1}}, segments, LatheUv::Wrap, 1);
    if (caps && topRadius > 0)
        Lathe(w, {{topRadius, y1, 0, 1, 0}, {0, y1, 0, 1, 1}}, segments, LatheUv::CapTop, topRadius);
    return Finish(std::move(m), topRadius == 0 ? "Cone" : "Cylinder");
}

Mesh Cylinder(float radius, float height, int segments, bool caps) {
    return Frustum(radius, radius, height, segments, caps);
}

Mesh Cone(float radius, float height, int segments, bool cap) { return Frustum(radius, 0, height, segments, cap); }

Mesh Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    const float c = std::max(height / 2 - radius, 0.0f);  // centre of each hemisphere
    const float arc = kPi * radius + 2 * c;
    std::vector<ProfilePoint> strip;
    for (int half = 0; half < 2; ++half) {
        for (int j = 0; j <= rings; ++j) {
            if (half == 1 && j == 0 && c <= 1e-6f) continue;  // a sphere: the equator once
            const float t = static_cast<float>(j) / static_cast<float>(rings);
            const float a = half == 0 ? -kPi / 2 + t * kPi / 2 : t * kPi / 2;
            const bool pole = (half == 0 && j == 0) || (half == 1 && j == rings);
            const float cs = pole ? 0.0f : std::cos(a), sn = pole ? (half == 0 ? -1.0f : 1.0f) : std::sin(a);
            const float centre = half == 0 ? -c : c;
            // Arc length from the bottom pole, for the texture.
            const float along = half == 0 ? radius * (a + kPi / 2) : radius * kPi / 2 + 2 * c + radius * a;
            strip.push_back({radius * cs, centre + radius * sn, cs, sn, along / arc});
        }
    }
    Mesh m;
    Writer w{m};
    Lathe(w, strip, segments, LatheUv::Wrap, radius);
    return Finish(std::move(m), "Capsule");
}

Mesh Plane(Vec2 size, int cellsX, int cellsZ, Vec2 uvTiling) {
    Mesh m = Heightfield(size, cellsX, cellsZ, [](float, float) { return 0.0f; }, uvTiling);
    m.name = "Plane";
    return m;
}

Mesh Heightfield(Vec2 size, int cellsX, int cellsZ, const HeightFn& height, Vec2 uvTiling) {
    return HeightfieldTile(size, cellsX, cellsZ, height, uvTiling, {0, 0, std::max(cellsX, 1), std::max(cellsZ, 1)});
}

Mesh HeightfieldTile(Vec2 size, int cellsX, int cellsZ, const HeightFn& height, Vec2 uvTiling, CellRange cells) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    const int i0 = std::clamp(cells.firstX, 0, cellsX), i1 = std::clamp(cells.endX, i0, cellsX);
    const int j0 = std::clamp(cells.firstZ, 0, cellsZ), j1 = std::clamp(cells.endZ, j0, cellsZ);
    auto h = [&](float x, float z) { return height ? height(x, z) : 0.0f; };
    const float dx = size.x / static_cast<float>(cellsX), dz = size.y / static_cast<float>(cellsZ);
    const float e = std::max(std::min(dx, dz) * 0.5f, 1e-4f);
    Mesh m;
    Writer w{m};
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const float x = -size.x / 2 + dx * static_cast<float>(i), z = -size.y / 2 + dz * static_cast<float>(j);
            // The slope of the height function itself, so neighbouring terrain tiles shade alike.
            const float sx = (h(x + e, z) - h(x - e, z)) / (2 * e), sz = (h(x, z + e) - h(x, z - e)) / (2 * e);
            w.Vertex({x, h(x, z), z}, Normalized({-sx, 1, -sz}),
                     {static_cast<float>(i) / static_cast<float>(cellsX) * uvTiling.x,
                      static_cast<float>(j) / static_cast<float>(cellsZ) * uvTiling.y});
        }
    }
    const int across = i1 - i0 + 1;
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>((j - j0) * across + (i - i0)); };
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) w.Quad(at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
    return Finish(std::move(m), "Heightfield");
}

std::vector<Vec3> RoadCentreLine(const std::vector<Vec3>& waypoints, int samplesPerSegment) {
    std::vector<Vec3> pts;
    for (Vec3 p : waypoints)
        if (pts.empty() || Distance(pts.back(), p) > 1e-4f) pts.push_back(p);
    if (pts.size() < 2) return pts;
    const int n = std::max(samplesPerSegment, 1);
    std::vector<Vec3> out;
    const std::size_t last = pts.size() - 1;
    for (std::size_t s = 0; s < last; ++s) {
        const Vec3 p0 = pts[s == 0 ? 0 : s - 1], p1 = pts[s], p2 = pts[s + 1], p3 = pts[std::min(s + 2, last)];
        for (int k = 0; k < n; ++k)
            out.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(n)));
    }
    out.push_back(pts.back());
    return out;
}

Mesh RoadStrip(const std::vector<Vec3>& waypoints, const RoadOptions& o) {
    std::vector<Vec3> line = RoadCentreLine(waypoints, o.samplesPerSegment);
    if (line.size() < 2) {
        LogError("RoadStrip needs two distinct waypoints, got ", line.size());
        return Finish(Mesh{}, "Road");
    }
    for (Vec3& p : line) p.y += o.lift;
    const std::size_t count = line.size();
    std::vector<Vec3> right(count), normal(count);
    std::vector<float> along(count, 0);
    Vec3 lastRight{1, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 t = line[std::min(i + 1, count - 1)] - line[i == 0 ? 0 : i - 1];
        Vec3 r = Normalized(Cross({0, 1, 0}, {t.x, 0, t.z}));
        if (Length(r) == 0) r = lastRight;  // a vertical step keeps the previous heading
        lastRight = r;
        right[i] = r;
        normal[i] = Normalized(Cross(t, r));
        if (i > 0) along[i] = along[i - 1] + Distance(line[i], line[i - 1]);
    }
    Mesh m;
    Writer w{m};
    // One band per cross-section edge (a → b, in across/up metres from the centre line).
    auto band = [&](Vec2 a, Vec2 b, Vec2 n2, bool surface) {
        std::uint32_t prevA = 0, prevB = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Vec3 up = surface ? Vec3{0, 0, 0} : Vec3{0, 1, 0};
            const Vec3 pa = line[i] + right[i] * a.x + up * a.y, pb = line[i] + right[i] * b.x + up * b.y;
            const Vec3 n = surface ? normal[i] : Normalized(right[i] * n2.x + Vec3{0, n2.y, 0});
            const float v = along[i] * o.vPerMeter;
            const std::uint32_t ia = w.Vertex(pa, n, {0, v}), ib = w.Vertex(pb, n, {1, v});
            if (i > 0) w.Quad(prevA, prevB, ia, ib);
            prevA = ia;
            prevB = ib;
        }
    };
    const float half = o.width / 2;
    band({-half, 0}, {half, 0}, {0, 1}, true);
    if (o.wallHeight > 0) {
        const auto surfaceCount = static_cast<std::uint32_t>(m.indices.size());
        const float H = o.wallHeight, in = half, out = half + std::max(o.wallThickness, 0.01f);
        // Left wall: outer face, top, inner face; right wall mirrored. Each face runs so that its
        // outside is on its left going up the cross-section.
        band({-out, 0}, {-out, H}, {-1, 0}, false);
        band({-out, H}, {-in, H}, {0, 1}, false);
        band({-in, H}, {-in, 0}, {1, 0}, false);
        band({in, 0}, {in, H}, {-1, 0}, false);
        band({in, H}, {out, H}, {0, 1}, false);
        band({out, H}, {out, 0}, {1, 0}, false);
        m.submeshes = {{0, surfaceCount},
                       {surfaceCount, static_cast<std::uint32_t>(m.indices.size()) - surfaceCount}};
    }
    return Finish(std::move(m), "Road");
}

}  // namespace dh::Primitives
