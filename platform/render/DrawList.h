// DrawList: one frame of the 3D view as data, built from the scene by BuildDrawList with no
// graphics API, for a host's renderer to draw as it stands. Per camera, in drawing order: how it
// clears, its matrices, its sun's shadow pass with the casters near it, and the items it sees,
// sorted so that items sharing a material, mesh and submesh lie together (opaque, then cut-out,
// then the transparent ones far to near). The frame's light, fog and sky are shared by the views.
//
// Items hold the material by address: a list is drawn in the frame it was built for, before game
// code can change the scene. The meshes are held, so a list never points at a freed mesh.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Mat4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"

namespace dh {

class GameObject;
class Runtime;

// One submesh of one renderer, drawn with its slot's material where the renderer is.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    int submesh = 0;
    const Material* material = nullptr;
    RenderMode mode = RenderMode::Opaque;  // the material's
    Mat4 model;                            // local to world
    float distance = 0;                    // from the eye to the centre of the renderer's bounds
    bool mirrored = false;                 // an odd number of negative scales: the other winding
    bool receiveShadows = true;
    const GameObject* root = nullptr;      // the renderer's top-level object (a host may time by it)
};

// One camera's part of the frame.
struct DrawView {
    CameraClear clear = CameraClear::Skybox;
    Color background;
    bool sky = false;  // clears to the frame's sky (a Skybox camera of a scene that has one)
    Vec3 eye;
    Mat4 viewProjection;
    Mat4 skyInverse;  // inverse of the projection times the view's rotation alone: pixel to direction
    int renderers = 0;  // renderers the camera sees

    // The sun's shadow map over the part of the scene in front of the camera.
    bool shadows = false;
    Mat4 lightViewProjection;
    std::vector<DrawItem> casters;  // sorted as the items; transparent surfaces cast none

    std::vector<DrawItem> items;
};

// The frame's light, fog and sky, as the shader takes them.
struct DrawLighting {
    Vec3 sunDirection{0, -1, 0};  // unit, along the light's travel
    Color sunColor{0, 0, 0, 1};   // colour times intensity; black without a sun
    float shadowStrength = 0;     // 0 … 1
    float shadowDistance = 0;     // no shadows farther than this from the eye
    Color ambient{0, 0, 0, 1};    // colour times intensity
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor;
    float fogStart = 0, fogEnd = 0, fogDensity = 0;
    std::shared_ptr<const Skybox> sky;
};

struct DrawList {
    DrawLighting lighting;
    std::vector<DrawView> views;  // in drawing order: ascending camera depth
};

struct DrawListOptions {
    int width = 1920;  // the window's pixels: the views keep its shape, 1080 rows tall
    int height = 1080;
    int shadowMapSize = 2048;  // texels a side; the shadow's fit snaps to them
};

// Builds the frame of `rt` into `out`, reusing its storage. Sets each camera's pixel size to the
// window's shape first, so its matrices are those of the frame drawn.
void BuildDrawList(Runtime& rt, const DrawListOptions& options, DrawList& out);

// The light's view-projection over a sphere of `radius` around `centre`, its centre snapped to
// whole texels of a map `mapSize` texels a side, so the shadows' edges stay put while the camera
// moves. Orthographic: z from well up the light's path (casters there still cast) to `radius`
// past the centre.
Mat4 FitShadow(Vec3 lightDirection, Vec3 centre, float radius, int mapSize);

}  // namespace dh
