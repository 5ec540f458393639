#pragma once
// The tutorial's path line: drawn on the floor from the player to the goal along the walkable
// area, a little above it. Its start is a walker object carried by the player; the walker never
// walks, it only marks where the path begins.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Math.h"
#include "platform/NavMesh.h"
#include "platform/Ref.h"

namespace tutorial {

class PathDrawer : public platform::Component {
public:
    static constexpr float kSnapDistance = 1;  // metres from the walkable area a point may lie

    platform::Ref<platform::GameObject> target;  // the goal; empty hides the line
    platform::Ref<platform::GameObject> agent;   // the path's start
    platform::Ref<platform::LineRenderer> lineRenderer;
    float yOffset = 0.5f;
    platform::NavMeshPath path;
    platform::Vector3 startLocalPosition;
    platform::Quaternion startLocalRotation;

    void ShowLine(bool on);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // Warns once per kind of trouble until the line draws again, not every frame.
    enum class Trouble { None, NoTarget, OffMesh, NoPath };
    void Warn(Trouble trouble);
    Trouble trouble_ = Trouble::None;
};

}  // namespace tutorial
