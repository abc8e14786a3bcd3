// The floor's triangles: every drawn submesh's, moved to the world on the CPU, in one buffer.
#include "app/desktop/gl/FloorRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace dh::desktop {
namespace {
// Positions reach this shader already in world space, so the camera's matrix is the only transform
// left to apply.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
constexpr const char* kFragment = R"(#version 330 core
out vec4 oColor;
void main() { oColor = vec4(0.5, 0.6, 0.5, 1.0); }
)";
}  // namespace

FloorRenderer::~FloorRenderer() {
    // Both names stay 0 until Build makes them, so an object that was never built makes no GL call
    // here. Otherwise the context that owns them must be current.
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// False comes back only when the shader fails, before the buffer is touched. A list without views
// still succeeds, leaving an empty buffer and a count of 0.
bool FloorRenderer::Build(const DrawList& list, std::string& error) {
    if (!flat_.Build(kVertex, kFragment, error)) return false;
    std::vector<float> world;
    triangles_ = 0;
    if (!list.views.empty()) {
        const DrawView& view = list.views.front();
        viewProjection_ = view.viewProjection;
        for (const DrawItem& it : view.items) {
            if (!it.mesh) continue;
            const Mesh& m = *it.mesh;
            const SubMesh run = m.submesh(it.submesh);
            const Mat4& a = it.model;
            auto put = [&](std::uint32_t index) {
                const Vec3 p = m.positions[index];
                // The matrix is stored by columns: m[12] to m[14] are the translation. The bottom
                // row is not read, so the model must be affine.
                world.push_back(a.m[0] * p.x + a.m[4] * p.y + a.m[8] * p.z + a.m[12]);
                world.push_back(a.m[1] * p.x + a.m[5] * p.y + a.m[9] * p.z + a.m[13]);
                world.push_back(a.m[2] * p.x + a.m[6] * p.y + a.m[10] * p.z + a.m[14]);
            };
            // The run is cut to the indices that exist, and a leftover one or two are dropped.
            // With indexStart 6, indexCount 12 and 14 indices, end is 14: k takes 6 and 9, giving
            // two triangles, and indices 12 and 13 go unused.
            const std::size_t end = std::min<std::size_t>(run.indexStart + run.indexCount, m.indices.size());
            for (std::size_t k = run.indexStart; k + 3 <= end; k += 3) {
                // A mirrored object's triangles wind the other way in the world: turned back, so
                // that one culling rule serves all, as the game's drawing has it.
                put(m.indices[k]);
                put(m.indices[it.mirrored ? k + 2 : k + 1]);
                put(m.indices[it.mirrored ? k + 1 : k + 2]);
                ++triangles_;
            }
        }
    }
    // Made once; a later Build refills the same buffer.
    if (!vao_) glGenVertexArrays(1, &vao_);
    if (!vbo_) glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(world.size() * sizeof(float)), world.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this call, so both binds above must come first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void FloorRenderer::Draw(int width, int height) const {
    glViewport(0, 0, width, height);
    glClearColor(0.6f, 0.7f, 0.8f, 1);
    glClearDepth(1.0);
    // Clearing depth obeys the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise is the front, which holds for mirrored objects too because Build swapped their
    // last two corners.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    flat_.Use();
    // glUniform writes to the program in use, hence Use() first.
    glUniformMatrix4fv(const_cast<ShaderProgram&>(flat_).Uniform("uViewProj"), 1, GL_FALSE, viewProjection_.m);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles_ * 3));
    glBindVertexArray(0);
}

}  // namespace dh::desktop
