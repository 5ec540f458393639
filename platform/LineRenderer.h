#pragma once
// A line through a list of points, drawn as a flat band that always faces the camera: the
// tutorial's path on the floor, guide lines. Width and colour blend from the first point to the
// last.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class LineRenderer : public Component {
public:
    // Points are in world space, or in the object's space when this is off.
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color color) { startColor = endColor = color; }

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; a negative count is refused with an error.
    void SetPositionCount(int count);
    // An index outside the points is refused with an error (and reads as the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& Positions() const { return positions_; }
    // Point i in world space, whichever space the points are kept in.
    Vector3 WorldPosition(int index) const;

    // Live lines of the running engine, in the order they came alive.
    static std::vector<LineRenderer*> AllLive();
    static const std::vector<LineRenderer*>& LiveInAllEngines();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace platform
