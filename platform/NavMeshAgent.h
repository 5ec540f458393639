#pragma once
// A character that walks the baked navigation mesh. The NavMesh system steers it (paths,
// avoidance of other agents) and writes its object's world position every frame, and its
// rotation, turning towards where it walks, while updateRotation is set. Moving the object
// by hand puts the agent there and it carries on to its destination.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NavMesh.h"

namespace platform {

class NavMeshAgent : public Component {
public:
    // Tuning, read every frame: changes apply at once.
    float speed = 3.5f;           // top walking speed, m/s
    float angularSpeed = 120.0f;  // turning rate, degrees/s
    float acceleration = 8.0f;    // m/s²; also how hard it brakes
    float stoppingDistance = 0;   // brakes once the remaining distance is this or less
    float radius = 0.3f;          // for avoiding other agents
    float height = 1.8f;
    float baseOffset = 0;  // height of the object's origin above the mesh
    bool updateRotation = true;
    bool isStopped = false;  // stands still where it is and keeps its path

    // Starts walking to the target, or to the nearest walkable point within the mesh's
    // destination search range. False, with a warning, when the agent is not on the mesh or
    // the target cannot be reached from where it stands; the current path then stays.
    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return destination_; }
    // A path is being computed for the latest destination.
    bool PathPending() const;
    // It has a destination it is walking to or standing at (until ResetPath).
    bool HasPath() const;
    // Distance left along the path: infinity while pending, 0 without a path.
    float RemainingDistance() const;
    NavMeshPathStatus PathStatus() const;
    bool IsOnNavMesh() const;
    Vector3 Velocity() const;
    // Moves it to a walkable point near position at once and drops its path. False, with a
    // warning and nothing changed, when no walkable point is within the placement range.
    bool Warp(Vector3 position);
    // Forgets the destination; it brakes to a stop.
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    friend class NavMesh;
    void Attach();

    NavMesh* nav_ = nullptr;
    int crowdIndex_ = -1;
    bool hasPath_ = false;
    bool braking_ = false;
    bool pathFailed_ = false;  // the crowd gave up on the path; logged once
    bool missingSystemWarned_ = false;
    Vector3 destination_;
    Vector3 lastWritten_;  // world position written last frame, to notice moves by hand
    // Parameters last handed to the crowd.
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    bool appliedStopped_ = false;
    // Remaining distance is asked for several times a frame; computing it may walk the path.
    mutable uint64_t remainingRevision_ = ~uint64_t{0};
    mutable float remaining_ = 0;
};

}  // namespace platform
