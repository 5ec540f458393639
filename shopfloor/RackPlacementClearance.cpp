// Where a piece may stand, from the shapes in the store alone.
#include <cmath>

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/NavMeshSource.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/RackPlacementController.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/ShelfDetails.h"

namespace shopfloor {

using namespace platform;

namespace {

// Pieces flush with each other or with a wall touch without overlapping.
constexpr float kTouching = 0.02f;
// The spots tried around a piece that does not stand clear, nearest first.
constexpr float kSearchStep = 0.25f;
// The room a customer takes at a shelf's standing point.
constexpr Vector3 kStandingSpot{0.6f, 1.8f, 0.6f};

Bounds Solid(const RackMovement& piece) {
    const Collider* shape = piece.meshCollider ? piece.meshCollider.Get() : piece.boxCollider.Get();
    Bounds bounds = shape ? shape->Bounds() : Bounds(piece.gameObject().Position(), {});
    bounds.extents = {std::max(0.0f, bounds.extents.x - kTouching), std::max(0.0f, bounds.extents.y - kTouching),
                      std::max(0.0f, bounds.extents.z - kTouching)};
    return bounds;
}

// The room a customer takes where it stands to use a shelf.
Bounds StandingSpot(const GameObject& point) {
    constexpr Vector3 kSize{0.6f, 1.8f, 0.6f};
    return Bounds(point.Position() + Vector3{0, kSize.y / 2, 0}, kSize);
}

bool Overlaps(const Bounds& a, const Bounds& b) {
    // Boxes that only meet in a face do not overlap.
    const Vector3 lo = a.Min(), hi = a.Max(), olo = b.Min(), ohi = b.Max();
    return lo.x < ohi.x && hi.x > olo.x && lo.y < ohi.y && hi.y > olo.y && lo.z < ohi.z && hi.z > olo.z;
}

}  // namespace

RackPlacementController::Clearance RackPlacementController::Obstacles(const RackMovement& piece) const {
    Clearance found;
    const Engine& e = engine();
    const GameObject& own = piece.gameObject();
    // Pieces switched off with the store while it loads stand there all the same.
    for (const RackMovement* other : e.FindObjectsOfType<RackMovement>(true)) {
        if (other == &piece || other->gameObject().IsDestroyed()) continue;
        found.solids.push_back(Solid(*other));
        if (!other->isDecorItem && other->PathTarget) found.spots.push_back(StandingSpot(*other->PathTarget));
    }
    // The store's own shelves (their rows are made before any piece's).
    for (const ShelfDetails* shelf : e.FindObjectsOfType<ShelfDetails>(true))
        if (shelf->pathtarget && !shelf->gameObject().IsChildOf(own) && !shelf->gameObject().IsDestroyed())
            found.spots.push_back(StandingSpot(*shelf->pathtarget));
    // What customers walk around: the walls, the counter, the tables, the store's own fixtures
    // (a wall of a store part not bought yet is switched off itself).
    for (const NavMeshSource* source : e.FindObjectsOfType<NavMeshSource>(true)) {
        const GameObject& o = source->gameObject();
        if (source->kind != NavMeshSourceKind::Obstacle || !source->enabled() || !o.ActiveSelf() || o.IsDestroyed() ||
            o.GetComponent<RackMovement>() || !source->HasArea())
            continue;
        Bounds box(source->WorldCorners()[0], {});
        for (const Vector3& corner : source->WorldCorners()) box.Encapsulate(corner);
        found.solids.push_back(box);
    }
    for (const Object* zone : ZonesFor(piece))
        if (*zone)
            for (const BoxCollider* box : (*zone)->GetComponentsInChildren<BoxCollider>(true))
                found.solids.push_back(box->Bounds());
    return found;
}

bool RackPlacementController::StandsClear(const RackMovement& piece, const Clearance& obstacles) const {
    if (!OnStoreFloor(piece)) return false;
    const Bounds mine = Solid(piece);
    auto hits = [](const Bounds& box, const std::vector<Bounds>& others) {
        for (const Bounds& other : others)
            if (Overlaps(box, other)) return true;
        return false;
    };
    if (hits(mine, obstacles.solids) || hits(mine, obstacles.spots)) return false;
    // Its own shelves must be reachable too: where people stand at it is free floor.
    if (!piece.isDecorItem && piece.PathTarget && hits(StandingSpot(*piece.PathTarget), obstacles.solids)) return false;
    return true;
}

bool RackPlacementController::StandsClear(const RackMovement& piece) const {
    return StandsClear(piece, Obstacles(piece));
}

bool RackPlacementController::MoveToClearSpot(RackMovement& piece) const {
    const Clearance obstacles = Obstacles(piece);
    if (StandsClear(piece, obstacles)) return true;
    GameObject& object = piece.gameObject();
    const Vector3 start = object.Position();
    const float reach = std::max(floor.max.x - floor.min.x, floor.max.z - floor.min.z);
    const int rings = static_cast<int>(std::ceil(reach / kSearchStep));
    // Ring by ring outwards, so the first clear spot is one of the nearest.
    for (int ring = 1; ring <= rings; ++ring) {
        for (int dx = -ring; dx <= ring; ++dx) {
            for (int dz = -ring; dz <= ring; ++dz) {
                if (std::abs(dx) != ring && std::abs(dz) != ring) continue;
                object.SetPosition({start.x + static_cast<float>(dx) * kSearchStep, start.y,
                                    start.z + static_cast<float>(dz) * kSearchStep});
                if (StandsClear(piece, obstacles)) return true;
            }
        }
    }
    object.SetPosition(start);
    return false;
}

bool RackPlacementController::KeepsTheWayOpen(const RackMovement& piece) const {
    NavMesh* nav = engine().GetSystem<NavMesh>();
    const NavMeshSource* footprint = piece.gameObject().GetComponent<NavMeshSource>();
    // A rug or a ceiling piece is walked over or under; without a walking map nothing is judged.
    if (!nav || !nav->HasMesh() || !footprint || !doorPoint) return true;
    NavMesh trial(engine(), nav->settings);
    trial.alsoBaked = {footprint};
    if (!trial.Bake()) return true;
    std::vector<std::pair<std::string, Vector3>> places;
    if (counterPoint) places.emplace_back("the counter", *counterPoint);
    for (const ShelfDetails* shelf : engine().FindObjectsOfType<ShelfDetails>())
        if (shelf->pathtarget && !shelf->gameObject().IsDestroyed())
            places.emplace_back(shelf->gameObject().name, shelf->pathtarget->Position());
    auto reaches = [&](const NavMesh& mesh, Vector3 place) {
        NavMeshPath path;
        return mesh.CalculatePath(*doorPoint, place, path) && path.status == NavMeshPathStatus::Complete;
    };
    for (const auto& [name, place] : places) {
        // A place out of reach already is not this piece's doing.
        if (!reaches(*nav, place) || reaches(trial, place)) continue;
        Log::Info("RackPlacementController: {} here would leave {} out of the customers' reach",
                  piece.gameObject().name, name);
        return false;
    }
    return true;
}

}  // namespace shopfloor
