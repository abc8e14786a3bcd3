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
    const Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // Light space: from the origin along the light. Snap the centre to whole texels.
    const Mat4 view = Mat4::LookAt({}, f, up);
    const Vec3 c = view.MultiplyPoint3x4(centre);
    const float texel = 2 * radius / static_cast<float>(size_ > 0 ? size_ : 1);
    const float cx = std::floor(c.x / texel) * texel, cy = std::floor(c.y / texel) * texel;
    const float depthReach = radius * 3;  // casters well up the light's path still cast
    return Mat4::Orthographic(cx - radius, cx + radius, cy - radius, cy + radius, c.z - depthReach, c.z + radius) *
           view;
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
