/*
 * Holds a triangle mesh for physics and checks it once, when it is set. SetMesh stores the data
 * along with the first problem found, and Describe later either hands that problem back or fills
 * in a shape that points at the stored arrays.
 */
#include "platform/MeshCollider.h"

#include <cmath>

#include <fmt/format.h>

namespace platform {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Goes up for a bad mesh too. The arrays keep their addresses when their contents are
    // replaced, so the number is what shows a reader of the shape that the mesh changed.
    ++version_;
    meshProblem_.clear();
    if (vertices_.empty() || triangles_.empty()) {
        meshProblem_ = "mesh collider has an empty mesh";
    } else if (triangles_.size() % 3 != 0) {
        meshProblem_ =
            fmt::format("mesh collider has {} triangle indices, not a multiple of 3", triangles_.size());
    } else {
        for (int index : triangles_)
            if (index < 0 || static_cast<size_t>(index) >= vertices_.size()) {
                meshProblem_ =
                    fmt::format("mesh collider index {} is outside its {} vertices", index, vertices_.size());
                break;
            }
        for (Vector3 v : vertices_)
            if (meshProblem_.empty() && !Finite(v))
                meshProblem_ = "mesh collider has a vertex that is not a number";
    }
    // The physics world reports a bad mesh, with the object's name, when the collider joins it.
}

// On failure only problem is written and shape stays as it was. Negative scales pass and mirror
// the mesh.
bool MeshCollider::Describe(Vector3 lossyScale, ColliderShape& shape, std::string& problem) const {
    if (!meshProblem_.empty()) {
        problem = meshProblem_;
        return false;
    }
    if (!Finite(lossyScale) || lossyScale.x == 0 || lossyScale.y == 0 || lossyScale.z == 0) {
        problem = "mesh collider is scaled to nothing or by a scale that is not a number";
        return false;
    }
    shape.kind = ColliderShape::Kind::Mesh;
    // Borrowed, not copied: the pointers are good only while this collider lives, and SetMesh
    // changes what they show.
    shape.vertices = &vertices_;
    shape.triangles = &triangles_;
    shape.scale = lossyScale;
    shape.meshVersion = version_;
    shape.convex = convex;
    return true;
}

}  // namespace platform
