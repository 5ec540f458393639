#pragma once
// Marks scene geometry for the navigation bake: a box in its object's local space that people
// either walk on (floors, ramps, steps) or walk around (walls, shelves, counters, furniture).
// The box follows its object's world transform; after moving furniture, ask the NavMesh
// system for a rebuild.
#include <array>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class NavMeshSourceKind {
    Walkable,  // the top of the box is floor, if it is flat enough
    Obstacle,  // the whole box is solid: nothing stands in, on or under it below head height
};

class NavMeshSource : public Component {
public:
    NavMeshSource() = default;
    explicit NavMeshSource(NavMeshSourceKind sourceKind, Vector3 boxSize = Vector3::One(),
                           Vector3 boxCenter = Vector3::Zero())
        : kind(sourceKind), size(boxSize), center(boxCenter) {}

    NavMeshSourceKind kind = NavMeshSourceKind::Obstacle;
    Vector3 size = Vector3::One();     // local extents, scaled by the object's transform
    Vector3 center = Vector3::Zero();  // local offset of the box's middle

    // The box's eight corners in world space: bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
    std::array<Vector3, 8> WorldCorners() const;
    // A box that collapses to a line or a point covers no floor and blocks nothing.
    bool HasArea() const;

    // Sources appearing or going away (a scene loading, furniture bought or sold) rebake the
    // mesh at the end of the frame.
    void OnEnable() override;
    void OnDisable() override;

private:
    void AskForRebuild();
};

}  // namespace platform
