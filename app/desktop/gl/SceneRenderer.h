// The 3D view drawn from the frame's draw list (platform/render/DrawList.h): every view in its
// order, each clearing as it says and drawing its items, lit by the sun (with a soft shadow map of
// its casters) and the ambient light, in the distance fog, over the sky. What to draw is decided
// there; this only draws it.
//
// Neighbouring items that share a mesh, a submesh and a material are drawn in one instanced call,
// so a level's trees, rocks and posts cost a draw call per kind rather than per object.
#pragma once

#include <array>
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

// What a frame's drawing cost, by pass: for measuring only, as each pass (and each run of items)
// waits for the GPU to finish before and after, which a normal frame never does.
struct PassTimes {
    struct Pass {
        std::string name;
        double seconds = 0;           // on the clock
        double processorSeconds = 0;  // of the process's processor time, all its threads
        std::int64_t triangles = 0;
    };
    std::vector<Pass> passes;  // in the order first met
    void Add(const std::string& pass, double s, double processor, std::int64_t triangles = 0);
    static double ProcessorSeconds();
};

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
    // While set, the passes are timed into `times`: the shadow map, the sky, and the items by the
    // name of the top-level object they belong to.
    void TimePasses(PassTimes* times) { times_ = times; }

private:
    void DrawCamera(const DrawView& view, const DrawLighting& lighting, int width, int height, FrameStats& stats);
    // Writes the items' instance data in their (sorted) order, for the DrawItems calls that follow.
    void UploadInstances(const std::vector<DrawItem>& items);
    // Draws items [from, to) of the uploaded list in runs, with `program` (all of one kind: opaque,
    // cut-out or see-through).
    void DrawItems(const std::vector<DrawItem>& items, std::size_t from, std::size_t to, bool shadowPass,
                   FrameStats& stats);
    // The lit shader with the features in `key` (see LitFeature), built when first asked for and
    // given the view's uniforms when first used in a view; null if it does not build.
    ShaderProgram* Lit(int key);
    void SetViewUniforms(ShaderProgram& program, const DrawView& view, const DrawLighting& light);
    void BindMaterial(ShaderProgram& program, const Material& material, unsigned texture, bool shadowPass);

    TextureCache& textures_;
    MeshCache meshes_;
    static constexpr std::size_t kLitVariants = 128;
    std::array<std::unique_ptr<ShaderProgram>, kLitVariants> lit_;
    std::array<bool, kLitVariants> litFailed_{};
    std::array<long, kLitVariants> litView_{};  // the view whose uniforms each holds
    long viewSerial_ = 0;
    const DrawView* view_ = nullptr;
    const DrawLighting* light_ = nullptr;
    // With and without the cut-out test: opaque casters use the one without.
    ShaderProgram depth_, depthCutout_;
    SkyRenderer sky_;
    ShadowMap shadow_;
    unsigned instanceVbo_ = 0;
    unsigned repeatSampler_ = 0, clampSampler_ = 0;
    std::vector<float> instanceData_;
    struct Run {
        std::size_t begin, end;
        float nearest;
    };
    std::vector<Run> runs_;
    int callsSinceFlush_ = 0;  // draw calls queued since the rasteriser was last handed work
    PassTimes* times_ = nullptr;
};

}  // namespace dh::desktop
