// The 3D view: every enabled camera in depth order, each clearing as it says and drawing the
// renderers it sees, lit by the sun (with a soft shadow map) and the scene's ambient light, in the
// scene's distance fog, over its sky.
//
// Renderers that share a mesh, a submesh and a material are drawn in one instanced call, so a
// level's trees, rocks and posts cost a draw call per kind rather than per object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/gl/FrameStats.h"
#include "app/desktop/gl/MeshCache.h"
#include "app/desktop/gl/ShaderProgram.h"
#include "app/desktop/gl/ShadowMap.h"
#include "app/desktop/gl/SkyRenderer.h"
#include "platform/render/Mat4.h"

namespace dh {
class Camera;
class MeshRenderer;
class Runtime;
struct Material;
struct RenderSettings;
}  // namespace dh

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
    // Draws the runtime's cameras into the window's back buffer (width × height pixels).
    void Render(Runtime& rt, int width, int height, FrameStats& stats);
    // Frees the buffers of meshes that are gone (called now and then).
    void Purge();

private:
    struct Item {
        int mode = 0;  // 0 opaque, 1 cutout, 2 transparent
        const Material* material = nullptr;
        const GpuMesh* mesh = nullptr;
        int submesh = 0;
        bool mirrored = false;
        bool receive = true;
        float distance = 0;
        Mat4 model;
    };

    void DrawCamera(Runtime& rt, Camera& camera, int width, int height, const RenderSettings& settings,
                    FrameStats& stats);
    // Items of the renderers' submeshes, sorted to share state; `shadowPass` keeps casters only.
    void CollectItems(const std::vector<MeshRenderer*>& renderers, Vec3 eye, bool shadowPass);
    // Writes the items' instance data in their (sorted) order and draws them in runs.
    void DrawItems(ShaderProgram& program, bool shadowPass, FrameStats& stats);
    void BindMaterial(ShaderProgram& program, const Material& material, bool shadowPass);

    TextureCache& textures_;
    MeshCache meshes_;
    ShaderProgram lit_;
    ShaderProgram depth_;
    SkyRenderer sky_;
    ShadowMap shadow_;
    unsigned instanceVbo_ = 0;
    unsigned repeatSampler_ = 0, clampSampler_ = 0;
    std::vector<Item> items_;
    std::vector<float> instanceData_;
};

}  // namespace dh::desktop
