// Building a frame's draw list: cameras in depth order, each with the renderers it sees and the
// shadow casters near it, cut into one item per drawn submesh and sorted to share state.
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLighting.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace dh {
namespace {

// Builds one frame's draw data from the scene. BuildDrawList fills the shared lighting, then for
// each camera in depth order sets its pixel size, takes its matrices, gathers shadow casters
// around it and asks which renderers it sees. Both renderer lists go through Collect, which cuts
// them into submesh items and sorts them. Passing the same list again reuses its vectors, so
// per-view fields must be set afresh each time.
bool OnMask(const Camera& cam, int layer) {
    return layer >= 0 && layer < Camera::kLayerCount && ((cam.cullingMask >> layer) & 1u) != 0;
}

bool HasTriangles(const SharedMesh& mesh) {
    return mesh && !mesh->indices.empty() && !mesh->positions.empty();
}

// The renderers' drawn submeshes as items, sorted to share state; `shadowPass` keeps casters only.
void Collect(const std::vector<MeshRenderer*>& renderers, Vec3 eye, bool shadowPass, std::vector<DrawItem>& out) {
    out.clear();
    for (MeshRenderer* r : renderers) {
        if (!HasTriangles(r->mesh)) continue;
        const Bounds bounds = r->worldBounds();
        const float distance = Distance(bounds.center(), eye);
        // The level of detail goes by the distance to the nearest point of the box, not the centre
        // distance kept for sorting. The chosen mesh may differ from the base one, hence the
        // second triangle check.
        const SharedMesh& drawn = r->lods.empty() ? r->mesh : r->MeshAt(bounds.Distance(eye));
        if (!HasTriangles(drawn)) continue;
        const Mat4 model = r->localToWorldMatrix();
        const Vec3 c0{model.m[0], model.m[1], model.m[2]}, c1{model.m[4], model.m[5], model.m[6]},
            c2{model.m[8], model.m[9], model.m[10]};
        // The triple product is the determinant of the matrix's 3x3 part. Scales of (-1, 1, 1)
        // give -1, so the winding flips; two negative scales give +1 and it does not.
        const bool mirrored = Dot(c0, Cross(c1, c2)) < 0;
        const int submeshes = drawn->submeshCount();
        const std::shared_ptr<const Mesh> mesh = drawn.shared();
        const GameObject* root = &r->gameObject();
        while (root->parent()) root = root->parent();
        for (int s = 0; s < submeshes; ++s) {
            if (drawn->submesh(s).indexCount == 0) continue;
            const Material& m = r->DrawMaterial(s);
            if (shadowPass && m.renderMode == RenderMode::Transparent) continue;  // glass casts no shadow
            DrawItem& it = out.emplace_back();
            it.mesh = mesh;
            it.root = root;
            it.submesh = s;
            it.material = &m;
            it.mode = m.renderMode;
            it.model = model;
            it.distance = distance;
            it.mirrored = mirrored;
            it.receiveShadows = r->receiveShadows;
        }
    }
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        // Mode must be compared first, because the rules below differ between transparent items
        // and the rest. Pointer order among materials and meshes is arbitrary; it only serves to
        // put equal ones side by side.
        if (a.mode != b.mode) return a.mode < b.mode;
        if (a.mode == RenderMode::Transparent) return a.distance > b.distance;  // far to near
        return std::tie(a.material, a.mesh, a.submesh, a.mirrored, a.receiveShadows) <
               std::tie(b.material, b.mesh, b.submesh, b.mirrored, b.receiveShadows);
    });
}

// The sun (the strongest light) and the scene's settings, as the views share them.
void FrameLighting(Runtime& rt, const RenderSettings& settings, DrawLighting& out, const Light*& sun) {
    sun = Light::Sun(&rt);
    out.sunDirection = sun ? Normalized(sun->direction()) : Vec3{0, -1, 0};
    out.sunColor = sun ? Color{sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                               sun->color.b * sun->intensity, 1}
                       : Color{0, 0, 0, 1};
    out.shadowStrength = sun ? Clamp01(sun->shadowStrength) : 0;
    out.shadowDistance = settings.shadowDistance;
    const float ai = settings.ambientIntensity;
    out.ambient = {settings.ambientLight.r * ai, settings.ambientLight.g * ai, settings.ambientLight.b * ai, 1};
    out.fog = settings.fog;
    out.fogMode = settings.fogMode;
    out.fogColor = settings.fogColor;
    out.fogStart = settings.fogStartDistance;
    out.fogEnd = settings.fogEndDistance;
    out.fogDensity = settings.fogDensity;
    out.sky = settings.skybox;
}

}  // namespace

Mat4 FitShadow(Vec3 lightDirection, Vec3 centre, float radius, int mapSize) {
    Vec3 f = Normalized(lightDirection);
    if (Length(f) == 0) f = {0, -1, 0};
    // A light within about 8 degrees of vertical is nearly parallel to the y axis, which would
    // leave the view's sideways axis undefined, so z serves as up instead.
    const Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // Light space: from the origin along the light. Snap the centre to whole texels.
    const Mat4 view = Mat4::LookAt({}, f, up);
    const Vec3 c = view.MultiplyPoint3x4(centre);
    // With a radius of 60 and a 2048 map a texel is about 0.0586 units, so a centre at x = 1.0
    // snaps down to 17 texels, about 0.996.
    const float texel = 2 * radius / static_cast<float>(mapSize > 0 ? mapSize : 1);
    const float cx = std::floor(c.x / texel) * texel, cy = std::floor(c.y / texel) * texel;
    const float depthReach = radius * 3;  // casters well up the light's path still cast
    return Mat4::Orthographic(cx - radius, cx + radius, cy - radius, cy + radius, c.z - depthReach, c.z + radius) *
           view;
}

void BuildDrawList(Runtime& rt, const DrawListOptions& options, DrawList& out) {
    const RenderSettings& settings = SceneLighting::Effective(&rt);
    const Light* sun = nullptr;
    FrameLighting(rt, settings, out.lighting, sun);
    const bool shadows = sun && sun->shadows && sun->shadowStrength > 0 && settings.shadowDistance > 0;

    const std::vector<Camera*> cameras = Camera::allCameras(&rt);
    out.views.resize(cameras.size());
    std::vector<MeshRenderer*> casters;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Camera& cam = *cameras[i];
        DrawView& view = out.views[i];
        // The view keeps the window's shape: 1080 rows as on the canvas, as many columns as fit.
        cam.pixelHeight = 1080;
        // A window of 800 by 600 gives 1440 columns. The inner guard avoids dividing by zero
        // height, and the outer one keeps at least one column. This has to precede the matrices
        // and the visibility test, since both read the aspect.
        cam.pixelWidth =
            std::max(1, static_cast<int>(std::lround(1080.0 * options.width / std::max(1, options.height))));
        const Vec3 eye = cam.transform().position();
        view.clear = cam.clearFlags;
        view.background = cam.backgroundColor;
        view.sky = cam.clearFlags == CameraClear::Skybox && settings.skybox != nullptr;
        view.eye = eye;
        view.viewProjection = cam.viewProjectionMatrix();
        if (view.sky) {
            Mat4 rotation = cam.worldToCameraMatrix();
            // Clearing the translation column leaves the rotation alone, so the sky does not shift
            // as the camera moves.
            rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
            view.skyInverse = (cam.projectionMatrix() * rotation).Inverse();
        } else {
            view.skyInverse = Mat4{};
        }

        view.shadows = shadows;
        // Views are reused between frames, so casters and the light matrix are reset even when no
        // shadows are drawn.
        view.casters.clear();
        view.lightViewProjection = Mat4{};
        if (shadows) {
            const float reach = settings.shadowDistance;
            // With a shadow distance of 100 the sphere sits 45 units ahead with radius 60,
            // covering from 15 behind the eye to 105 in front along the view axis.
            view.lightViewProjection = FitShadow(sun->direction(), eye + cam.transform().forward() * (reach * 0.45f),
                                                 reach * 0.6f, options.shadowMapSize);
            casters.clear();
            // Casters are filtered here rather than by Sees, because an object outside the view
            // volume can still throw its shadow into it. The reach is stretched by 1.3 for the
            // same reason: at 100, casters up to 130 away count.
            for (MeshRenderer* r : MeshRenderer::All(&rt)) {
                if (!r->visible || !r->castShadows || !r->mesh || !OnMask(cam, r->layer)) continue;
                if (r->worldBounds().Distance(eye) > reach * 1.3f) continue;
                casters.push_back(r);
            }
            Collect(casters, eye, true, view.casters);
        }

        const std::vector<MeshRenderer*> visible = cam.VisibleRenderers(&rt);
        view.renderers = static_cast<int>(visible.size());
        Collect(visible, eye, false, view.items);
    }
}

}  // namespace dh
