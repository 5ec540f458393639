#include "platform/SlidingMover.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"

namespace platform {

namespace {

// A step is tried at most this often: once straight, then along each face it meets. Rounding
// a box's corner from inside the keep-off distance (the walking map runs a little closer) takes
// a few passes, each shoulder ray meeting the face a little nearer the corner.
constexpr int kPasses = 6;
constexpr float kTiny = 1e-5f;
// The shoulders sit a little inside the keep-off distance, so a body gliding along a wall at
// that distance does not graze the wall with its own shoulder ray and stop.
constexpr float kShoulder = 0.8f;

}  // namespace

void SlidingMover::operator()(GameObject& body, Vector3 step) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    Vector3 remaining{step.x, 0, step.z};
    for (int pass = 0; pass < kPasses; ++pass) {
        const float length = remaining.Magnitude();
        if (length < kTiny) return;
        const Vector3 direction = remaining / length;
        const Vector3 middle = body.Position() + Vector3{0, rayHeight, 0};
        const Vector3 side = Cross(Vector3::Up(), direction) * (keepOff * kShoulder);
        // The middle ray finds the face ahead, which keeps the body's middle keepOff from its
        // plane however slanting the step; a shoulder ray finds what the body's round side would
        // brush (a corner), which keeps keepOff from the point it met.
        float room = length;
        Vector3 face;
        for (const Vector3 offset : {Vector3{}, side, -side}) {
            RaycastHit hit;
            if (!physics || !physics->Raycast(middle + offset, direction, length + keepOff, blockers, hit)) continue;
            Vector3 normal;
            float roomHere = 0;
            if (offset == Vector3{}) {
                normal = Vector3{hit.normal.x, 0, hit.normal.z}.Normalized();
                const float closing = -Dot(direction, normal);
                if (closing < 0.01f) continue;  // a face the step runs along or away from
                roomHere = (Dot(middle - hit.point, normal) - keepOff) / closing;
            } else {
                const Vector3 toPoint{hit.point.x - middle.x, 0, hit.point.z - middle.z};
                const float along = Dot(toPoint, direction);
                const float across = toPoint.SqrMagnitude() - along * along;
                // The body passes it by, or moves round it: a body already nearer than keepOff
                // (the walking map may run a little closer) may still step along or away.
                if (along <= kTiny || across >= keepOff * keepOff) continue;
                roomHere = along - std::sqrt(keepOff * keepOff - across);
                const Vector3 touching = direction * std::max(roomHere, 0.0f) - toPoint;
                normal = touching.Normalized();
            }
            if (roomHere < room) {
                room = roomHere;
                face = normal;
            }
        }
        const float advance = std::max(room, 0.0f);
        body.SetPosition(body.Position() + direction * advance);
        if (advance >= length) return;
        const Vector3 left = direction * (length - advance);
        remaining = left - face * std::min(Dot(left, face), 0.0f);
    }
}

}  // namespace platform
