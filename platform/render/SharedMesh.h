// SharedMesh: the read-only mesh a renderer draws, shared by every renderer (and clone) that is
// given it. It is either built already (from a std::shared_ptr<const Mesh>) or deferred: described
// by the function that builds it, which runs the first time anything looks at the mesh (a draw
// list, a bounds query). The headless runner never draws, so it never builds the scenery's
// triangles.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/render/Mesh.h"

namespace dh {

class SharedMesh {
public:
    SharedMesh() = default;
    SharedMesh(std::nullptr_t) {}
    SharedMesh(std::shared_ptr<const Mesh> mesh);
    // A mesh built by `build` when first looked at. `build` must own what it uses.
    static SharedMesh Deferred(std::function<Mesh()> build);

    // The mesh, built first if it was deferred; null when there is none.
    const Mesh* get() const;
    std::shared_ptr<const Mesh> shared() const;
    const Mesh& operator*() const { return *get(); }
    const Mesh* operator->() const { return get(); }
    // Whether there is (or will be) a mesh: asks nothing of a deferred one.
    explicit operator bool() const { return cell_ != nullptr; }
    bool built() const;

    friend bool operator==(const SharedMesh& a, const SharedMesh& b) {
        return a.cell_ == b.cell_ || a.get() == b.get();
    }
    friend bool operator==(const SharedMesh& a, const std::shared_ptr<const Mesh>& b) { return a.get() == b.get(); }

private:
    struct Cell {
        std::once_flag once;
        std::function<Mesh()> build;
        std::shared_ptr<const Mesh> mesh;
        bool built = false;
    };
    std::shared_ptr<Cell> cell_;
};

}  // namespace dh
