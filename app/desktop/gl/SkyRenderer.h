// The sky behind a camera that clears to it: the scene's gradient or cube of six pictures, drawn as
// one full-screen triangle whose pixels look up the sky by their view direction.
#pragma once

#include <string>

#include "app/desktop/gl/ShaderProgram.h"
#include "platform/render/Mat4.h"
#include "platform/render/Skybox.h"

namespace dh::desktop {

class TextureCache;

class SkyRenderer {
public:
    SkyRenderer() = default;
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    bool Init(std::string& error);
    // `inverseViewProjection` is of the camera's rotation only (no translation). One draw call, at
    // the far plane behind the depth already drawn: only the pixels nothing covers are shaded.
    void Draw(const Skybox& sky, const Mat4& inverseViewProjection, TextureCache& textures, unsigned clampSampler);

private:
    ShaderProgram gradient_, cube_;
    unsigned vao_ = 0;
};

}  // namespace dh::desktop
