// Material slots with copy-on-first-use instances, and the renderer's place in the world.
#include "platform/render/MeshRenderer.h"

#include "platform/render/internal/SceneWalk.h"
#include "platform/render/internal/TransformMatrix.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace dh {
namespace {
// Keeps one material per slot and answers what to draw: which material, which mesh and where. The
// vectors materials_ and own_ run in parallel, a true flag in own_ marking a copy that material()
// made for this renderer; the setters store a given material and clear the flag. A slot may hold
// null, and drawing then falls back to one plain white material, built on first use and shared by
// all renderers.
const Material& PlainWhite() {
    static const Material plain = [] {
        Material m;
        m.name = "Default";
        return m;
    }();
    return plain;
}
}  // namespace

// The flags in own_ are not sized here, so own_ can be shorter than materials_; the methods that
// use it check or grow it first.
MeshRenderer::MeshRenderer(SharedMesh m, std::shared_ptr<Material> material)
    : mesh(std::move(m)), materials_{std::move(material)} {}

std::shared_ptr<Material> MeshRenderer::sharedMaterial(int slot) const {
    if (slot < 0 || slot >= materialCount()) return nullptr;
    return materials_[static_cast<std::size_t>(slot)];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, int slot) {
    if (slot < 0 || slot > 63) {
        LogError("MeshRenderer: material slot ", slot, " is out of range");
        return;
    }
    const auto s = static_cast<std::size_t>(slot);
    // Setting slot 3 on a renderer with one material leaves slots 1 and 2 null.
    if (materials_.size() <= s) materials_.resize(s + 1);
    if (own_->size() <= s) own_->resize(s + 1, false);
    materials_[s] = std::move(material);
    (*own_)[s] = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    own_->assign(materials_.size(), false);
}

Material& MeshRenderer::material(int slot) {
    if (slot < 0 || slot > 63) {
        LogError("MeshRenderer: material slot ", slot, " is out of range; using slot 0");
        slot = 0;
    }
    const auto s = static_cast<std::size_t>(slot);
    if (materials_.size() <= s) materials_.resize(s + 1);
    if (own_->size() <= s) own_->resize(s + 1, false);
    if (!(*own_)[s]) {
        // This reference points into materials_, so the copy has to be made before the slot is
        // overwritten.
        const std::shared_ptr<Material>& shared = materials_[s];
        auto instance = std::make_shared<Material>(shared ? *shared : PlainWhite());
        instance->name += " (Instance)";
        materials_[s] = std::move(instance);
        (*own_)[s] = true;
    }
    return *materials_[s];
}

bool MeshRenderer::HasOwnMaterial(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < own_->size() && (*own_)[static_cast<std::size_t>(slot)];
}

const Material& MeshRenderer::DrawMaterial(int slot) const {
    // The returned reference outlives the local pointer because materials_ holds the material too,
    // until the slot is replaced.
    auto m = sharedMaterial(slot);
    return m ? *m : PlainWhite();
}

Mat4 MeshRenderer::localToWorldMatrix() const { return internal::LocalToWorld(transform()); }

const SharedMesh& MeshRenderer::MeshAt(float distance) const {
    const SharedMesh* chosen = &mesh;
    // The last level reached wins: with levels at 40 and 100, a distance of 60 picks the first and
    // 120 the second. A level without a mesh is passed over.
    for (const MeshLod& lod : lods)
        if (distance >= lod.fromDistance && lod.mesh) chosen = &lod.mesh;
    return *chosen;
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {};
    return mesh->bounds.Transformed(localToWorldMatrix());
}

std::vector<MeshRenderer*> MeshRenderer::All(Runtime* rt) { return internal::ActiveComponents<MeshRenderer>(rt); }

}  // namespace dh
