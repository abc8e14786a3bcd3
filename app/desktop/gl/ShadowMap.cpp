// Shadow map target and the light's orthographic fit.
#include "app/desktop/gl/ShadowMap.h"

#include <epoxy/gl.h>

#include <cmath>

namespace dh::desktop {

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Init(int size) {
    size_ = size;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering with the compare mode gives each look-up a 2×2 blend of depth tests.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

Mat4 ShadowMap::Fit(Vec3 lightDirection, Vec3 centre, float radius) const {
    Vec3 f = Normalized(lightDirection);
    if (Length(f) == 0) f = {0, -1, 0};
    Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 r = Normalized(Cross(up, f));
    Vec3 u = Cross(f, r);
    // Light space: x along r, y along u, z along the light. Snap the centre to whole texels.
    const float texel = 2 * radius / static_cast<float>(size_ > 0 ? size_ : 1);
    float cx = std::floor(Dot(centre, r) / texel) * texel;
    float cy = std::floor(Dot(centre, u) / texel) * texel;
    float cz = Dot(centre, f);
    const float depthReach = radius * 3;  // casters well up the light's path still cast
    Mat4 m;
    // Orthographic: x, y over ±radius, z from cz − depthReach to cz + radius onto −1 … 1.
    const float zNear = cz - depthReach, zFar = cz + radius;
    const Vec3 rows[3] = {r, u, f};
    const float offsets[3] = {-cx / radius, -cy / radius, -(zFar + zNear) / (zFar - zNear)};
    const float scales[3] = {1 / radius, 1 / radius, 2 / (zFar - zNear)};
    for (int row = 0; row < 3; ++row) {
        m.at(row, 0) = rows[row].x * scales[row];
        m.at(row, 1) = rows[row].y * scales[row];
        m.at(row, 2) = rows[row].z * scales[row];
        m.at(row, 3) = offsets[row];
    }
    m.at(3, 0) = 0, m.at(3, 1) = 0, m.at(3, 2) = 0, m.at(3, 3) = 1;
    return m;
}

void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
}

}  // namespace dh::desktop
