// Camera: a view of the scene — perspective, clip planes, what it clears to, and which renderers
// it draws (culling mask, per-layer distances, its view volume).
//
// The view looks along the object's forward (+z), x right, y up; screen points are pixels from
// the bottom-left corner of a pixelWidth × pixelHeight screen (1920 × 1080 unless the host says
// otherwise). The host draws every enabled camera in ascending depth, each over the last (cameras
// of equal depth in creation order); the last drawn — the highest depth — is main(): the view the
// player sees and the one screen points are cast through.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/Mat4.h"
#include "platform/render/Ray.h"
#include "platform/runtime/Component.h"

namespace dh {

class MeshRenderer;
class Runtime;

enum class CameraClear {
    Skybox,      // the scene's sky (its background colour when the scene has none)
    SolidColor,  // the background colour
    DepthOnly,   // keeps what lower cameras drew, draws over it (a cockpit, an overlay)
    Nothing,
};

class Camera : public Behaviour<Camera> {
public:
    static constexpr int kLayerCount = 32;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: draw layer n
    // Per layer, the farthest distance at which renderers of that layer are drawn, measured from
    // the camera to the nearest point of the renderer's bounds; 0 uses the far plane.
    std::array<float, kLayerCount> layerCullDistances{};
    int pixelWidth = 1920;
    int pixelHeight = 1080;

    float aspect() const;
    float CullDistance(int layer) const;

    Mat4 worldToCameraMatrix() const;  // view space looks along +z
    Mat4 projectionMatrix() const;     // to OpenGL clip space (see Mat4::Perspective)
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // A ray from the near plane through a screen point.
    Ray ScreenPointToRay(Vec2 screenPixel) const;
    // x, y in screen pixels; z in world units in front of the camera (negative behind it, where x
    // and y come out mirrored).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: screen pixels and a distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    // Whether this camera draws the renderer: shown, on a layer of the mask, within the layer's
    // distance and inside the view volume.
    bool Sees(const MeshRenderer& renderer) const;
    // The renderers of the camera's runtime it draws, in creation order.
    std::vector<MeshRenderer*> VisibleRenderers(Runtime* rt = nullptr) const;

    // Enabled cameras on active objects in draw order (ascending depth), and the one on top.
    static std::vector<Camera*> allCameras(Runtime* rt = nullptr);
    static Camera* main(Runtime* rt = nullptr);
};

}  // namespace dh
