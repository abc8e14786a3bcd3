// Procedural meshes every model of the game is made from. Each builder returns a finished mesh
// (normals, texture coordinates, bounds); closed shapes are watertight with outward-facing
// triangles. Shapes are centred on the origin with Y up unless said otherwise.
#pragma once

#include <functional>
#include <vector>

#include "platform/render/Mesh.h"

namespace dh::Primitives {

// 24 vertices, a face's texture upright when seen from outside (top and bottom: x right, z up).
Mesh Box(Vec3 size);
// A UV sphere: `segments` around, `rings` from pole to pole.
Mesh Sphere(float radius, int segments = 24, int rings = 16);
// A tapered cylinder along Y: bottom radius, top radius (0 makes a cone), height.
Mesh Frustum(float bottomRadius, float topRadius, float height, int segments = 16, bool caps = true);
Mesh Cylinder(float radius, float height, int segments = 16, bool caps = true);
Mesh Cone(float radius, float height, int segments = 16, bool cap = true);
// Along Y, `height` from end to end (at least 2 × radius); `rings` per hemisphere.
Mesh Capsule(float radius, float height, int segments = 16, int rings = 6);
// A flat grid in XZ facing up, texture repeated `uvTiling` times over it.
Mesh Plane(Vec2 size, int cellsX = 1, int cellsZ = 1, Vec2 uvTiling = {1, 1});

// Terrain: a grid over `size` in XZ whose heights come from `height(x, z)` (local coordinates,
// centred), with smooth normals taken from the height function's slope.
using HeightFn = std::function<float(float x, float z)>;
Mesh Heightfield(Vec2 size, int cellsX, int cellsZ, const HeightFn& height, Vec2 uvTiling = {1, 1});
// The cells [first, end) of that grid alone (x in .x, z in .y), their corners where the whole grid
// has them to the bit, so that tiles of one terrain meet without cracks and continue its picture.
struct CellRange {
    int firstX = 0, firstZ = 0, endX = 0, endZ = 0;
};
Mesh HeightfieldTile(Vec2 size, int cellsX, int cellsZ, const HeightFn& height, Vec2 uvTiling, CellRange cells);

// A road along waypoints. The centre line runs through the waypoints (smoothed with a Catmull-Rom
// curve when samplesPerSegment > 1); the strip is `width` wide and banks flat. Submesh 0 is the
// surface (u across 0 … 1, v along the road, `vPerMeter` repeats per metre); with wallHeight > 0,
// submesh 1 is a low wall along each edge, outside the surface.
struct RoadOptions {
    float width = 8;
    int samplesPerSegment = 4;
    float vPerMeter = 0.125f;
    float lift = 0;  // raises the whole road above the waypoints (against z-fighting with terrain)
    float wallHeight = 0;
    float wallThickness = 0.4f;
};
Mesh RoadStrip(const std::vector<Vec3>& waypoints, const RoadOptions& options = {});
// The smoothed centre line RoadStrip builds on: content places checkpoints and props along it.
std::vector<Vec3> RoadCentreLine(const std::vector<Vec3>& waypoints, int samplesPerSegment);

}  // namespace dh::Primitives
