#pragma once
// A triangle mesh, as furniture pieces use for their solid shape. Static and kinematic meshes
// collide triangle by triangle; on a moving body (or with convex set) the mesh's convex hull
// stands in, since a hollow shape cannot tumble.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Collider.h"

namespace platform {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vector3> vertices, std::vector<int> triangles) {
        SetMesh(std::move(vertices), std::move(triangles));
    }

    bool convex = false;

    // Vertices in the object's space; three indices per triangle. Checked here: a mesh with no
    // triangles or with indices out of range is logged and takes no part in physics.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<int>& Triangles() const { return triangles_; }

protected:
    bool Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::string meshProblem_ = "mesh collider has an empty mesh";
    uint64_t version_ = 0;
};

}  // namespace platform
