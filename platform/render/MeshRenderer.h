// MeshRenderer: draws a mesh where its object is, with one material per submesh.
//
// Materials come two ways. sharedMaterial() is the material as given, possibly dressing many
// renderers: changing it changes them all. material() is this renderer's own instance: the first
// call copies the shared material, and from then on changes touch this renderer only (one truck's
// paint). A clone of the object (Instantiate) starts sharing what the original draws with, and
// makes its own instance on its own first material() call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Bounds.h"
#include "platform/render/Mat4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/SharedMesh.h"
#include "platform/runtime/Component.h"

namespace dh {

class Runtime;

// A coarser mesh a renderer draws instead of its own from `fromDistance` metres on (from the camera
// to the renderer's bounds): far scenery need not carry its near detail.
struct MeshLod {
    SharedMesh mesh;
    float fromDistance = 0;
};

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(SharedMesh mesh, std::shared_ptr<Material> material);

    SharedMesh mesh;  // may be deferred: built when first drawn
    std::vector<MeshLod> lods;  // by rising distance; the bounds and the culling stay `mesh`'s
    bool visible = true;
    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;  // 0 … 31: a camera's culling mask and per-layer distance apply to it

    int materialCount() const { return static_cast<int>(materials_.size()); }
    // The slot's material as given (null when none was given: the host draws a plain white one).
    std::shared_ptr<Material> sharedMaterial(int slot = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> material, int slot = 0);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own instance of the slot's material, made on the first call.
    Material& material(int slot = 0);
    bool HasOwnMaterial(int slot = 0) const;

    // What the host draws a submesh with: the slot's material, or a plain white one.
    const Material& DrawMaterial(int slot) const;
    Mat4 localToWorldMatrix() const;
    // What is drawn seen from `distance` metres away: `mesh`, or the farthest level of detail
    // whose distance it has reached.
    const SharedMesh& MeshAt(float distance) const;
    Bounds worldBounds() const;  // empty without a mesh

    // Renderers taking part in the frame of `rt` (default: the current runtime), in creation order.
    static std::vector<MeshRenderer*> All(Runtime* rt = nullptr);

private:
    std::vector<std::shared_ptr<Material>> materials_;
    Transient<std::vector<bool>> own_;  // slots whose material this renderer made for itself
};

}  // namespace dh
