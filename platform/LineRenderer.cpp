/*
 * Stores a line's points and guards access by index, so a bad index or count is logged instead of
 * reaching outside the vector. WorldPosition builds on GetPosition and converts only when points
 * are kept in object space. Enabling and disabling put the line on the live list and take it off.
 */
#include "platform/LineRenderer.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LiveList.h"
#include "platform/Log.h"

namespace platform {

void LineRenderer::SetPositionCount(int count) {
    // Tested before the cast, because -1 as a size_t would be an enormous size.
    if (count < 0) {
        Log::Error("Line on '{}' cannot have {} points", gameObject().name, count);
        return;
    }
    // Shrinking drops points from the end, and the points that stay keep their values.
    positions_.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("Line on '{}' has {} points; point {} cannot be set", gameObject().name, PositionCount(),
                   index);
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("Line on '{}' has {} points; point {} cannot be read", gameObject().name, PositionCount(),
                   index);
        return {};
    }
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    positions_ = std::move(positions);
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : gameObject().TransformPoint(p);
}

std::vector<LineRenderer*> LineRenderer::AllLive() {
    return LiveList<LineRenderer>::OfEngine(Engine::Current());
}

const std::vector<LineRenderer*>& LineRenderer::LiveInAllEngines() {
    return LiveList<LineRenderer>::Items();
}

void LineRenderer::OnEnable() {
    LiveList<LineRenderer>::Add(this);
}
void LineRenderer::OnDisable() {
    LiveList<LineRenderer>::Remove(this);
}

}  // namespace platform
