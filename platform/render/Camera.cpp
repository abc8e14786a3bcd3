// Projection, screen mapping and culling of a camera.
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/MeshRenderer.h"
#include "platform/render/internal/SceneWalk.h"
#include "platform/runtime/GameObject.h"

namespace dh {
namespace {
// Turns a camera's settings and transform into matrices, maps between screen pixels and world
// points, and decides which renderers the camera draws. The projection and the screen mappings use
// the same clamped field of view and aspect, so pixels match the drawn picture. Sees runs its
// cheap tests before the corner test, and VisibleRenderers applies it to the runtime's renderers.
float TanHalfFov(float fovDegrees) {
    const float f = std::clamp(fovDegrees, 0.01f, 179.0f);
    // Dividing by 360 halves the angle while converting to radians: 60 degrees gives tan 30, about
    // 0.577.
    return std::tan(f * std::numbers::pi_v<float> / 360.0f);
}
}  // namespace

float Camera::aspect() const {
    return pixelHeight > 0 && pixelWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
}

float Camera::CullDistance(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    return d > 0 ? d : farClipPlane;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The camera's own scale plays no part in what it sees.
    return Mat4::Rotation(transform().rotation().Inverse()) * Mat4::Translation(-transform().position());
}

Mat4 Camera::projectionMatrix() const {
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    return Mat4::Perspective(std::clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, f);
}

Ray Camera::ScreenPointToRay(Vec2 p) const {
    const float t = TanHalfFov(fieldOfView);
    const float x = 2 * p.x / static_cast<float>(std::max(pixelWidth, 1)) - 1;
    const float y = 2 * p.y / static_cast<float>(std::max(pixelHeight, 1)) - 1;
    const Vec3 local{x * t * aspect(), y * t, 1};
    const Quat r = transform().rotation();
    // local has z = 1, so scaling it by the near distance lands on the near plane.
    return {transform().position() + r * (local * nearClipPlane), Normalized(r * local)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
    const float t = TanHalfFov(fieldOfView);
    // Keeps the divisor off zero for points level with the camera but preserves its sign, so
    // points behind still come out mirrored. The returned z is the true depth.
    const float z = std::fabs(c.z) > 1e-6f ? c.z : (c.z < 0 ? -1e-6f : 1e-6f);
    const float x = c.x / (z * t * aspect()), y = c.y / (z * t);
    return {(x + 1) * 0.5f * static_cast<float>(pixelWidth), (y + 1) * 0.5f * static_cast<float>(pixelHeight), c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const float t = TanHalfFov(fieldOfView);
    const float x = 2 * s.x / static_cast<float>(std::max(pixelWidth, 1)) - 1;
    const float y = 2 * s.y / static_cast<float>(std::max(pixelHeight, 1)) - 1;
    // The view widens linearly with depth: at 60 degrees and 10 units away, the top edge lies
    // about 5.77 up.
    const Vec3 local{x * t * aspect() * s.z, y * t * s.z, s.z};
    return transform().position() + transform().rotation() * local;
}

bool Camera::Sees(const MeshRenderer& r) const {
    if (!r.visible || !r.mesh || r.mesh->indices.empty() || !r.isActiveAndEnabled()) return false;
    // A layer outside 0 to 31 is tested as layer 0, which also keeps the shift below in range.
    const int layer = r.layer >= 0 && r.layer < kLayerCount ? r.layer : 0;
    if (!(cullingMask & (1u << layer))) return false;
    const Bounds b = r.worldBounds();
    if (b.empty) return false;
    if (b.Distance(transform().position()) > CullDistance(layer)) return false;
    // Outside the view volume when all eight corners lie beyond one of its six planes.
    const Mat4 vp = viewProjectionMatrix();
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
        float h[4];
        vp.MultiplyHomogeneous(corner, h);
        outside[0] += h[0] < -h[3];
        outside[1] += h[0] > h[3];
        outside[2] += h[1] < -h[3];
        outside[3] += h[1] > h[3];
        outside[4] += h[2] < -h[3];
        outside[5] += h[2] > h[3];
    }
    // Corners split between planes, say five beyond the left and three beyond the top, keep the
    // box. Some unseen boxes pass, but one that reaches into the view is not dropped.
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

std::vector<MeshRenderer*> Camera::VisibleRenderers(Runtime* rt) const {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : MeshRenderer::All(rt))
        if (Sees(*r)) out.push_back(r);
    return out;
}

std::vector<Camera*> Camera::allCameras(Runtime* rt) {
    auto cams = internal::ActiveComponents<Camera>(rt);
    // A stable sort keeps cameras of equal depth in the order they were gathered, so main picks
    // the last of them.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

Camera* Camera::main(Runtime* rt) {
    auto cams = allCameras(rt);
    return cams.empty() ? nullptr : cams.back();
}

}  // namespace dh
