// The sun's shadow map: a depth picture of the casters near the camera, seen along the light (the
// draw list fits the light's view to it), that the lit shader compares against with one filtered
// look-up (a 2×2 blend of depth tests) for a soft edge.
#pragma once

namespace dh::desktop {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(int size);
    int size() const { return size_; }
    unsigned depthTexture() const { return depth_; }

    // Binds the map as the target (and its viewport); End gives the window back.
    void Begin() const;
    void End(int windowWidth, int windowHeight) const;

private:
    unsigned fbo_ = 0, depth_ = 0;
    int size_ = 0;
};

}  // namespace dh::desktop
