// The sky shader follows Skybox::Sample exactly (bands, exponent, the cube's face layout), so the
// window shows what the game's own colour look-ups say is there.
#include "app/desktop/gl/SkyRenderer.h"

#include <epoxy/gl.h>

#include <string>

#include "app/desktop/gl/TextureCache.h"

namespace dh::desktop {
namespace {
// Draws the sky as one triangle made from gl_VertexID alone: ids 0, 1 and 2 give the corners
// (-1,-1), (3,-1) and (-1,3), which cover the whole screen. Each corner is unprojected at the far
// plane into a direction, and the fragment shader turns that into a colour. Init builds both
// variants of that shader and must succeed before Draw, which picks one by the sky's kind.
constexpr const char* kVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = w.xyz / w.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// In the gradient, an exponent of 2 at |d.y| = 0.5 gives t = 1 - 0.5² = 0.75, three quarters of
// the way from the horizon colour; an exponent of 0 or less counts as 1. In the cube, the
// direction's largest component picks the face and divides the other two into -1..1, so (1,0,0)
// lands in the middle of face 0. A face whose mask bit is clear shows the horizon colour.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vDir;
uniform vec4 uTop, uHorizon, uBottom, uTint;
uniform float uExponent;
uniform int uFaceMask;
uniform sampler2D uFace0, uFace1, uFace2, uFace3, uFace4, uFace5;
out vec4 oColor;
vec4 Face(int f, vec2 uv) {
    if ((uFaceMask & (1 << f)) == 0) return uHorizon;
    if (f == 0) return texture(uFace0, uv);
    if (f == 1) return texture(uFace1, uv);
    if (f == 2) return texture(uFace2, uv);
    if (f == 3) return texture(uFace3, uv);
    if (f == 4) return texture(uFace4, uv);
    return texture(uFace5, uv);
}
void main() {
    vec3 d = normalize(vDir);
    vec4 c;
#if !DH_CUBE
    float e = uExponent > 0.0 ? uExponent : 1.0;
    float t = 1.0 - pow(1.0 - abs(d.y), e);
    c = mix(uHorizon, d.y >= 0.0 ? uTop : uBottom, t);
#else
    {
        vec3 a = abs(d);
        int f; float u, v;
        if (a.x >= a.y && a.x >= a.z) { f = d.x > 0.0 ? 0 : 1; u = (d.x > 0.0 ? -d.z : d.z) / a.x; v = d.y / a.x; }
        else if (a.y >= a.z) { f = d.y > 0.0 ? 2 : 3; u = d.x / a.y; v = (d.y > 0.0 ? -d.z : d.z) / a.y; }
        else { f = d.z > 0.0 ? 4 : 5; u = (d.z > 0.0 ? d.x : -d.x) / a.z; v = d.y / a.z; }
        c = Face(f, vec2(u, v) * 0.5 + 0.5);
    }
#endif
    oColor = vec4((c * uTint).rgb, 1.0);
}
)";

void SetColor(int loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

// The gradient and the cube are separate shaders: the software renderers pay for both sides of a
// branch, and a gradient sky has no six faces to sample.
std::string Kind(bool cube) {
    std::string s = kFragment;
    // GLSL wants #version ahead of everything else, so the define goes in just after the first
    // line.
    s.insert(s.find('\n') + 1, cube ? "#define DH_CUBE 1\n" : "#define DH_CUBE 0\n");
    return s;
}

}  // namespace

SkyRenderer::~SkyRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyRenderer::Init(std::string& error) {
    if (!gradient_.Build(kVertex, Kind(false), error)) return false;
    if (!cube_.Build(kVertex, Kind(true), error)) return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

void SkyRenderer::Draw(const Skybox& sky, const Mat4& inverseViewProjection, TextureCache& textures,
                       unsigned clampSampler) {
    ShaderProgram& program = sky.kind == Skybox::Kind::Cubemap ? cube_ : gradient_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uInvViewProj"), 1, GL_FALSE, inverseViewProjection.m);
    SetColor(program.Uniform("uTop"), sky.top);
    SetColor(program.Uniform("uHorizon"), sky.horizon);
    SetColor(program.Uniform("uBottom"), sky.bottom);
    SetColor(program.Uniform("uTint"), sky.tint);
    glUniform1f(program.Uniform("uExponent"), sky.exponent);
    int mask = 0;
    if (sky.kind == Skybox::Kind::Cubemap) {
        static const char* names[6] = {"uFace0", "uFace1", "uFace2", "uFace3", "uFace4", "uFace5"};
        for (int f = 0; f < 6; ++f) {
            const auto& tex = sky.faces[static_cast<std::size_t>(f)];
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE2 + f));
            // A sampler object overrides the texture's own filtering and wrapping on its unit, and
            // it stays bound after the draw.
            glBindSampler(static_cast<GLuint>(2 + f), clampSampler);
            if (tex && tex->width > 0) {
                // With only faces 0 and 2 present, the mask is 1 + 4 = 5.
                mask |= 1 << f;
                // Get may upload, which binds on the active unit, so the unit is chosen before
                // this call.
                glBindTexture(GL_TEXTURE_2D, textures.Get(tex));
            } else {
                glBindTexture(GL_TEXTURE_2D, textures.white());
            }
            glUniform1i(program.Uniform(names[f]), 2 + f);
        }
        // Later binds that do not choose a unit would otherwise land on the last face's.
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform1i(program.Uniform("uFaceMask"), mask);
    // At the far plane (its depth is 1): it passes only where the depth buffer is still clear.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // A core profile refuses to draw without a vertex array bound, even when no attributes are
    // read.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth clears obey this mask as well, so leaving it off would stop the next clear from
    // working.
    glDepthMask(GL_TRUE);
}

}  // namespace dh::desktop
