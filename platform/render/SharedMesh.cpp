// Deferred meshes: built once, on the first look, whichever renderer or clone looks first.
#include "platform/render/SharedMesh.h"

namespace dh {

SharedMesh::SharedMesh(std::shared_ptr<const Mesh> mesh) {
    if (!mesh) return;
    cell_ = std::make_shared<Cell>();
    cell_->mesh = std::move(mesh);
    cell_->built = true;
}

SharedMesh SharedMesh::Deferred(std::function<Mesh()> build) {
    SharedMesh out;
    out.cell_ = std::make_shared<Cell>();
    out.cell_->build = std::move(build);
    return out;
}

const Mesh* SharedMesh::get() const {
    if (!cell_) return nullptr;
    Cell& c = *cell_;
    std::call_once(c.once, [&c] {
        if (c.build) c.mesh = Share(c.build());
        c.build = nullptr;  // and what it held
        c.built = true;
    });
    return c.mesh.get();
}

std::shared_ptr<const Mesh> SharedMesh::shared() const {
    get();
    return cell_ ? cell_->mesh : nullptr;
}

bool SharedMesh::built() const { return !cell_ || cell_->built; }

}  // namespace dh
