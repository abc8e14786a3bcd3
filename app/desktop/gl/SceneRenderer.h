// The 3D view drawn from the frame's draw list (platform/render/DrawList.h): every view in its
// order, each clearing as it says and drawing its items, lit by the sun (with a soft shadow map of
// its casters) and the ambient light, in the distance fog, over the sky. What to draw is decided
// there; this only draws it.
//
// Neighbouring items that share a mesh, a submesh and a material are drawn in one instanced call,
// so a level's trees, rocks and posts cost a draw call per kind rather than per object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/gl/FrameStats.h"
#include "app/desktop/gl/MeshCache.h"
#include "app/desktop/gl/ShaderProgram.h"
#include "app/desktop/gl/ShadowMap.h"
#include "app/desktop/gl/SkyRenderer.h"
#include "platform/render/DrawList.h"

namespace dh::desktop {

class TextureCache;

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs the GL context current; false (with the reason) when the shaders do not build.
    bool Init(std::string& error);
    // The shadow map's size a side, for the draw list's shadow fit.
    static constexpr int kShadowMapSize = 2048;

    // Draws the list's views into the window's back buffer (width × height pixels).
    void Render(const DrawList& list, int width, int height, FrameStats& stats);
    // Frees the buffers of meshes that are gone (called now and then).
    void Purge();

private:
    void DrawCamera(const DrawView& view, const DrawLighting& lighting, int width, int height, FrameStats& stats);
    // Writes the items' instance data in their (sorted) order and draws them in runs.
    void DrawItems(const std::vector<DrawItem>& items, ShaderProgram& program, bool shadowPass, FrameStats& stats);
    void BindMaterial(ShaderProgram& program, const Material& material, bool shadowPass);

    TextureCache& textures_;
    MeshCache meshes_;
    ShaderProgram lit_;
    ShaderProgram depth_;
    SkyRenderer sky_;
    ShadowMap shadow_;
    unsigned instanceVbo_ = 0;
    unsigned repeatSampler_ = 0, clampSampler_ = 0;
    std::vector<float> instanceData_;
};

}  // namespace dh::desktop
