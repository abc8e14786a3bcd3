// The floor a frame's 3D view is measured against: the very triangles of a drawn frame, placed in
// the world once, drawn by the least a GL loop can do (one buffer, one draw call, one flat colour,
// the depth test) from the frame's first camera. What the game's drawing costs above it is the
// shading, the state changes and the passes.
#pragma once

#include <cstdint>
#include <vector>

#include "app/desktop/gl/ShaderProgram.h"
#include "platform/render/DrawList.h"

namespace dh::desktop {

class FloorRenderer {
public:
    FloorRenderer() = default;
    ~FloorRenderer();
    FloorRenderer(const FloorRenderer&) = delete;
    FloorRenderer& operator=(const FloorRenderer&) = delete;

    // Takes the triangles of the list's first view (its items, not its shadow casters).
    bool Build(const DrawList& list, std::string& error);
    void Draw(int width, int height) const;
    std::int64_t triangles() const { return triangles_; }

private:
    ShaderProgram flat_;
    unsigned vao_ = 0, vbo_ = 0;
    Mat4 viewProjection_;
    std::int64_t triangles_ = 0;
};

}  // namespace dh::desktop
