#include "runner/ScriptPlayer.h"

// The commands that act on the world by name: walk-to, aim, and the look-ups they share.
#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/AdNetwork.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMesh.h"

namespace runner {

using namespace platform;

namespace {

constexpr float kRadToDeg = 57.29578f;
// How far off the walkable floor an object's nearest point may lie and still be walked to.
constexpr float kFloorSearch = 3.0f;

// Height is left out so that an object high on a shelf is in reach from the floor below it.
float FlatDistance(Vector3 a, Vector3 b) {
    return Vector2{a.x - b.x, a.z - b.z}.Magnitude();
}

// The point of the box nearest to p.
Vector3 Closest(const Bounds& b, Vector3 p) {
    Vector3 lo = b.Min(), hi = b.Max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

// Zero when p is above, below or inside the box. With a box from x 2 to 4 and p at x 1.5 and a z
// within it, the result is 0.5.
float FlatDistanceTo(const Bounds& b, Vector3 p) {
    return FlatDistance(Closest(b, p), p);
}

}  // namespace

// Reports the failure itself, so callers just leave on null without a second message.
FirstPersonController* ScriptPlayer::Player(const ScriptCommand& cmd) {
    Engine* engine = Engine::Current();
    FirstPersonController* player = engine ? engine->FindObjectOfType<FirstPersonController>() : nullptr;
    if (!player) Fail(cmd, "there is no player in the scene");
    return player;
}

GameObject* ScriptPlayer::Target(const ScriptCommand& cmd) {
    Engine* engine = Engine::Current();
    GameObject* target = engine ? engine->Find(cmd.text) : nullptr;
    if (!target) Fail(cmd, "there is no object named '" + cmd.text + "' in the scene");
    return target;
}

Bounds ScriptPlayer::ObjectBounds(const GameObject& object) {
    // Starts empty rather than as a default box, which would stretch the result towards the
    // origin.
    std::optional<Bounds> box;
    auto add = [&](const Bounds& b) {
        if (box)
            box->Encapsulate(b);
        else
            box = b;
    };
    for (const Collider* c : object.GetComponentsInChildren<Collider>()) add(c->Bounds());
    // Renderers count only when there is no collider at all; the two are never mixed.
    if (!box)
        for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) add(r->WorldBounds());
    // With neither, a box of no size at the object's position still gives a centre to aim at and a
    // point to walk to.
    return box.value_or(Bounds(object.Position(), Vector3::Zero()));
}

void ScriptPlayer::Aim(const ScriptCommand& cmd) {
    FirstPersonController* player = Player(cmd);
    GameObject* target = Target(cmd);
    if (!player || !target) return;
    // Aims from the camera object when one is set, since the body's own position would give a
    // different pitch.
    const GameObject* eye = player->cameraObject.Get();
    const Vector3 from = eye ? eye->Position() : player->gameObject().Position();
    const Vector3 d = ObjectBounds(*target).center - from;
    const float flat = Vector2{d.x, d.z}.Magnitude();
    // Eye and centre coincide, so there is no direction to turn to.
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f) {
        Fail(cmd, "the view is inside '" + cmd.text + "'");
        return;
    }
    // Straight above or below there is no heading, so the current yaw is kept. Otherwise yaw 0
    // looks along +z, and an offset of x 1, z 1 gives 45 degrees.
    const float yaw = flat < 1e-4f ? player->Yaw() : std::atan2(d.x, d.z) * kRadToDeg;
    // An object 1 below the eye and 1 ahead gives a pitch of 45.
    const float pitch = -std::atan2(d.y, flat) * kRadToDeg;  // a positive pitch looks down
    // Only a warning: the failure count stays as it is and the look is still set.
    if (pitch < player->minPitch || pitch > player->maxPitch)
        Log::Warning("script line {}: '{}' is beyond the view's tilt; aiming as far as it goes", cmd.line, cmd.text);
    player->SetLook(yaw, pitch);
}

Routine ScriptPlayer::WalkTo(const ScriptCommand& cmd) {
    FirstPersonController* player = Player(cmd);
    GameObject* target = Target(cmd);
    NavMesh* nav = Engine::CurrentSystem<NavMesh>();
    const std::string what = "walk-to " + cmd.text + ": ";
    if (player && target && !(nav && nav->HasMesh())) Fail(cmd, what + "there is no navigation mesh");
    if (!player || !target || !nav || !nav->HasMesh()) {
        co_await NextFrame();
        co_return;
    }
    GameObject& body = player->gameObject();
    const Bounds goalBox = ObjectBounds(*target);
    auto inReach = [&] { return FlatDistanceTo(goalBox, body.Position()) <= kReach; };
    // The path leads to the walkable point nearest the object's side that faces the player.
    NavMeshPath path;
    if (!inReach()) {
        NavMeshHit start, goal;
        if (!nav->SamplePosition(body.Position(), kFloorSearch, start))
            Fail(cmd, what + "the player is not on the walkable floor");
        else if (!nav->SamplePosition(Closest(goalBox, body.Position()), kFloorSearch, goal))
            Fail(cmd, what + "there is no walkable floor near it");
        else if (!nav->CalculatePath(start.position, goal.position, path) || path.corners.empty() ||
                 FlatDistanceTo(goalBox, path.corners.back()) > kReach)
            Fail(cmd, what + "it cannot be reached from where the player stands");
        else
            path.status = NavMeshPathStatus::Complete;
        if (path.status != NavMeshPathStatus::Complete) {
            co_await NextFrame();
            co_return;
        }
    }
    // Along the path's turning points, pushing the stick in the player's own frame, until the
    // object is in reach.
    Vector3 lastPlace = body.Position();
    double lastMoved = Time::GameTime();
    size_t corner = 1;
    while (!inReach() && corner < path.corners.size()) {
        Vector3 to = path.corners[corner] - body.Position();
        to.y = 0;
        if (to.Magnitude() < kCornerTolerance) {
            ++corner;
            continue;
        }
        const Quaternion facing = Quaternion::Euler(0, player->Yaw(), 0);
        const Vector3 dir = to.Normalized();
        stick_ = {Dot(dir, facing * Vector3::Right()), Dot(dir, facing * Vector3::Forward())};
        co_await NextFrame();
        // A full-screen ad holds the game's time still: the player cannot walk on until it is
        // closed, which is the next line's to do, so the walk stops where it is.
        if (const AdNetwork* ads = Engine::CurrentSystem<AdNetwork>(); ads && ads->Showing()) {
            stick_ = {};
            Log::Info("walk-to {}: an ad covers the game; the walk stops {:.1f} m from it", cmd.text,
                      FlatDistanceTo(goalBox, body.Position()));
            co_await NextFrame();
            co_return;
        }
        if (FlatDistance(body.Position(), lastPlace) > kCornerTolerance) {
            lastPlace = body.Position();
            lastMoved = Time::GameTime();
        } else if (Time::GameTime() - lastMoved > kStuckSeconds) {
            break;
        }
    }
    stick_ = {};
    if (!inReach())
        Fail(cmd, what + "the player stopped " + fmt::format("{:.1f}", FlatDistanceTo(goalBox, body.Position())) +
                      " m from it, out of reach");
    co_await NextFrame();
}

}  // namespace runner
