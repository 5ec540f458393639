#include "platform/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshSource.h"

namespace platform {

namespace {

constexpr unsigned short kWalkFlag = 1;  // the query filter passes only polygons with a flag set
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The crowd slows agents in proportion to the distance left, so the last centimetres would take
// a slow walker seconds; this close to the goal it simply steps onto it.
constexpr float kArrivalSnap = 0.05f;
// The mesh is a single tile; more cells than this would not fit its 16-bit vertex indices anyway.
constexpr long long kMaxGridCells = 16'000'000;

struct Vec {
    float v[3];
    Vec() : v{0, 0, 0} {}
    explicit Vec(Vector3 p) : v{p.x, p.y, p.z} {}
    Vector3 ToVector() const { return {v[0], v[1], v[2]}; }
};

Vector3 FromFloats(const float* f) {
    return {f[0], f[1], f[2]};
}

bool Finite(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

float Sanitize(float value, float lo, float fallback) {
    if (!std::isfinite(value)) return fallback;
    return std::max(value, lo);
}

// Recast reports problems through its context; they become the game's log lines.
class BuildContext : public rcContext {
  public:
    BuildContext() : rcContext(true) {}

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        std::string_view text(msg, static_cast<size_t>(std::max(len, 0)));
        if (category == RC_LOG_ERROR)
            Log::Error("Navigation bake: {}", text);
        else if (category == RC_LOG_WARNING)
            Log::Warning("Navigation bake: {}", text);
    }
};

template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// An obstacle box as a solid: world point p is inside when inverse * (p - origin) lies in the
// unit cube. Filling whole columns keeps the inside of tall furniture from becoming a walkable
// island, which the box's surface triangles alone would leave behind.
struct Solid {
    Vector3 origin;
    Vector3 inverseRows[3];
    Vector3 boundsMin, boundsMax;
};

// The triangles and solids gathered from the scene's sources.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<Solid> solids;
    Vector3 walkMin{kInfinity, kInfinity, kInfinity};
    Vector3 walkMax{-kInfinity, -kInfinity, -kInfinity};
    float mainFloorTop = 0, mainFloorArea = -1;  // the largest floor's top, to line the voxels up with
    int walkable = 0, obstacles = 0, skipped = 0;
};

bool Invert(const Vector3 cols[3], Vector3 rows[3]) {
    // rows of the inverse are the cross products of the columns over the determinant
    const Vector3 r0 = Cross(cols[1], cols[2]);
    const Vector3 r1 = Cross(cols[2], cols[0]);
    const Vector3 r2 = Cross(cols[0], cols[1]);
    const float det = Dot(cols[0], r0);
    if (std::fabs(det) < 1e-9f) return false;
    rows[0] = r0 / det;
    rows[1] = r1 / det;
    rows[2] = r2 / det;
    return true;
}

void AddBox(const NavMeshSource& source, float maxSlopeDegrees, Geometry& g) {
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const auto c = source.WorldCorners();
    Vector3 middle;
    for (const Vector3& p : c) middle += p / 8.0f;
    const bool walkable = source.kind == NavMeshSourceKind::Walkable;
    const float minUp = std::cos(maxSlopeDegrees * kDeg2Rad);

    const int base = static_cast<int>(g.verts.size() / 3);
    for (const Vector3& p : c) {
        g.verts.insert(g.verts.end(), {p.x, p.y, p.z});
        if (walkable) {
            g.walkMin = {std::min(g.walkMin.x, p.x), std::min(g.walkMin.y, p.y), std::min(g.walkMin.z, p.z)};
            g.walkMax = {std::max(g.walkMax.x, p.x), std::max(g.walkMax.y, p.y), std::max(g.walkMax.z, p.z)};
        }
    }
    for (const auto& face : kFaces) {
        Vector3 faceMiddle;
        for (int i : face) faceMiddle += c[static_cast<size_t>(i)] / 4.0f;
        const Vector3 outward = faceMiddle - middle;
        for (int t = 0; t < 2; ++t) {
            const int i0 = face[0], i1 = face[1 + t], i2 = face[2 + t];
            Vector3 n = Cross(c[static_cast<size_t>(i1)] - c[static_cast<size_t>(i0)],
                              c[static_cast<size_t>(i2)] - c[static_cast<size_t>(i0)]);
            if (n.SqrMagnitude() < 1e-12f) continue;
            // A flat box has no inside: both of its big faces count as facing up.
            if (outward.SqrMagnitude() > 1e-10f ? Dot(n, outward) < 0 : n.y < 0) n = -n;
            const bool floor = walkable && n.Normalized().y > minUp;
            g.tris.insert(g.tris.end(), {base + i0, base + i1, base + i2});
            g.areas.push_back(floor ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
    if (walkable) {
        ++g.walkable;
        float minX = kInfinity, maxX = -kInfinity, minZ = kInfinity, maxZ = -kInfinity, top = -kInfinity;
        for (const Vector3& p : c) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
            top = std::max(top, p.y);
        }
        const float area = (maxX - minX) * (maxZ - minZ);
        if (area > g.mainFloorArea) {
            g.mainFloorArea = area;
            g.mainFloorTop = top;
        }
        return;
    }
    ++g.obstacles;
    const Vector3 cols[3] = {c[1] - c[0], c[2] - c[0], c[4] - c[0]};
    Solid s;
    if (!Invert(cols, s.inverseRows)) return;  // a zero-thickness wall: its triangles suffice
    s.origin = c[0];
    s.boundsMin = s.boundsMax = c[0];
    for (const Vector3& p : c) {
        s.boundsMin = {std::min(s.boundsMin.x, p.x), std::min(s.boundsMin.y, p.y),
                       std::min(s.boundsMin.z, p.z)};
        s.boundsMax = {std::max(s.boundsMax.x, p.x), std::max(s.boundsMax.y, p.y),
                       std::max(s.boundsMax.z, p.z)};
    }
    g.solids.push_back(s);
}

// Where the vertical line through (x, z) runs inside the solid, as world heights.
bool ColumnInside(const Solid& s, float x, float z, float& y0, float& y1) {
    const Vector3 rel{x - s.origin.x, -s.origin.y, z - s.origin.z};
    float lo = -kInfinity, hi = kInfinity;
    for (const Vector3& row : s.inverseRows) {
        const float start = Dot(row, rel);  // local coordinate at world height 0
        const float slope = row.y;          // change per metre of height
        if (std::fabs(slope) < 1e-9f) {
            if (start < 0 || start > 1) return false;
            continue;
        }
        float t0 = (0 - start) / slope, t1 = (1 - start) / slope;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    y0 = lo;
    y1 = hi;
    return std::isfinite(lo) && std::isfinite(hi);
}

void FillSolids(rcContext& ctx, const Geometry& g, rcHeightfield& hf, int mergeThreshold) {
    const float cs = hf.cs, ch = hf.ch;
    const float top = hf.bmax[1] - hf.bmin[1];
    for (const Solid& s : g.solids) {
        const int x0 = std::max(0, static_cast<int>(std::floor((s.boundsMin.x - hf.bmin[0]) / cs)));
        const int x1 =
            std::min(hf.width - 1, static_cast<int>(std::floor((s.boundsMax.x - hf.bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((s.boundsMin.z - hf.bmin[2]) / cs)));
        const int z1 =
            std::min(hf.height - 1, static_cast<int>(std::floor((s.boundsMax.z - hf.bmin[2]) / cs)));
        for (int iz = z0; iz <= z1; ++iz) {
            for (int ix = x0; ix <= x1; ++ix) {
                float y0, y1;
                const float x = hf.bmin[0] + (static_cast<float>(ix) + 0.5f) * cs;
                const float z = hf.bmin[2] + (static_cast<float>(iz) + 0.5f) * cs;
                if (!ColumnInside(s, x, z, y0, y1)) continue;
                float lo = y0 - hf.bmin[1], hi = y1 - hf.bmin[1];
                if (hi < 0 || lo > top) continue;
                lo = std::max(lo, 0.0f);
                hi = std::min(hi, top);
                const int smin = std::clamp(static_cast<int>(std::floor(lo / ch)), 0, RC_SPAN_MAX_HEIGHT);
                const int smax =
                    std::clamp(static_cast<int>(std::ceil(hi / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
                rcAddSpan(&ctx, hf, ix, iz, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), RC_NULL_AREA, mergeThreshold);
            }
        }
    }
}

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    std::vector<int> islands;  // connected part of the mesh each polygon belongs to
    int polyCount = 0;

    ~Impl() { Free(); }
    void Free() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        islands.clear();
        polyCount = 0;
    }

    bool Nearest(Vector3 p, Vector3 halfExtents, dtPolyRef& ref, Vector3& out) const {
        ref = 0;
        if (!query || !Finite(p)) return false;
        Vec center(p), ext(halfExtents), nearest;
        if (dtStatusFailed(query->findNearestPoly(center.v, ext.v, &filter, &ref, nearest.v)) || !ref) {
            ref = 0;
            return false;
        }
        out = nearest.ToVector();
        return true;
    }

    int IslandOf(dtPolyRef ref) const {
        if (!mesh || !ref) return -1;
        const unsigned int index = mesh->decodePolyIdPoly(ref);
        return index < islands.size() ? islands[index] : -1;
    }

    // Flood fill over polygon links: two points are mutually reachable when their polygons
    // share an island, so an unreachable destination is refused without a path search.
    void BuildIslands() {
        islands.clear();
        const dtNavMesh* m = mesh;
        const dtMeshTile* tile = m ? m->getTile(0) : nullptr;
        if (!tile || !tile->header) return;
        const int count = tile->header->polyCount;
        islands.assign(static_cast<size_t>(count), -1);
        std::vector<int> stack;
        int next = 0;
        for (int start = 0; start < count; ++start) {
            if (islands[static_cast<size_t>(start)] >= 0) continue;
            islands[static_cast<size_t>(start)] = next;
            stack.push_back(start);
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                const dtPoly& poly = tile->polys[p];
                for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                    const unsigned int n = m->decodePolyIdPoly(tile->links[k].ref);
                    if (n < islands.size() && islands[n] < 0) {
                        islands[n] = next;
                        stack.push_back(static_cast<int>(n));
                    }
                }
            }
            ++next;
        }
    }

    const dtCrowdAgent* Agent(const NavMeshAgent& a) const;
    dtCrowdAgent* EditableAgent(const NavMeshAgent& a);
};

// ---- construction ----

NavMesh::NavMesh(NavMeshBuildSettings buildSettings)
    : settings(buildSettings), engine_(Engine::Current()), impl_(std::make_unique<Impl>()) {
    if (!engine_) Log::Error("NavMesh made with no engine running: it will find no geometry to bake");
}

NavMesh::NavMesh(Engine& engine, NavMeshBuildSettings buildSettings)
    : settings(buildSettings), engine_(&engine), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    for (NavMeshAgent* a : agents_) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

bool NavMesh::HasMesh() const {
    return impl_->mesh && impl_->polyCount > 0;
}
int NavMesh::PolygonCount() const {
    return impl_->polyCount;
}

// ---- baking ----

bool NavMesh::Bake() {
    const auto began = std::chrono::steady_clock::now();
    rebuildRequested_ = false;
    ++bakeCount_;
    ++revision_;

    // Agents leave the old crowd with their place, speed and destination, to rejoin the new one.
    struct Carried {
        NavMeshAgent* agent;
        Vector3 position;
        Vector3 velocity;
        bool hadPath;
        bool wasOnMesh;
    };
    std::vector<Carried> carried;
    for (NavMeshAgent* a : agents_) {
        Carried c{a, a->gameObject().Position() - Vector3{0, a->baseOffset, 0}, {}, a->hasPath_, false};
        if (const dtCrowdAgent* ag = impl_->Agent(*a)) {
            c.position = FromFloats(ag->npos);
            c.velocity = FromFloats(ag->vel);
            c.wasOnMesh = true;
        }
        carried.push_back(c);
        a->crowdIndex_ = -1;
        a->hasPath_ = false;
    }
    impl_->Free();

    const NavMeshBuildSettings s = settings;
    const float cs = Sanitize(s.cellSize, 0.01f, 0.1f);
    const float ch = Sanitize(s.cellHeight, 0.005f, 0.02f);
    const float radius = Sanitize(s.agentRadius, 0.0f, 0.3f);
    const float agentHeight = Sanitize(s.agentHeight, ch * 3, 1.8f);
    const float climb = Sanitize(s.agentMaxClimb, 0.0f, 0.3f);
    const float slope = std::min(Sanitize(s.agentMaxSlope, 0.0f, 45.0f), 89.0f);

    Geometry g;
    if (engine_) {
        for (NavMeshSource* src : engine_->FindObjectsOfType<NavMeshSource>()) {
            if (!src->IsActiveAndEnabled()) continue;
            if (!src->HasArea()) {
                ++g.skipped;
                Log::Warning(
                    "Navigation bake: source '{}' skipped, its box is empty or invalid (size {} x {} x {})",
                    src->gameObject().name, src->size.x, src->size.y, src->size.z);
                continue;
            }
            AddBox(*src, slope, g);
        }
    }

    auto finish = [&](bool built) {
        for (const Carried& c : carried) {
            NavMeshAgent& a = *c.agent;
            // Furniture set down on someone pushes them aside rather than off the floor.
            const float range = c.wasOnMesh ? std::max(s.agentPlacementRange, 1.5f) : s.agentPlacementRange;
            if (!PlaceAgent(a, c.position, range, built)) continue;
            if (dtCrowdAgent* ag = impl_->EditableAgent(a)) dtVcopy(ag->vel, Vec(c.velocity).v);
            if (c.hadPath)
                RequestTarget(a, a.destination_, "re-planning after the navigation mesh was rebuilt");
        }
        return built;
    };

    if (g.walkable == 0) {
        Log::Warning("Navigation bake: no walkable geometry; the navigation mesh is empty");
        return finish(false);
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = slope;
    cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(climb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(Sanitize(s.minRegionArea, 0.0f, 0.5f) / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(4.0f / (cs * cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    // The grid spans the floors; obstacles beyond them cannot matter to anyone walking.
    cfg.bmin[0] = g.walkMin.x - 2 * cs;
    // Voxel tops round up, so a floor between two voxel levels would lift everyone standing on
    // it by up to a voxel; the grid is shifted to put the main floor just under a level.
    const float lowest = g.walkMin.y - 2 * ch;
    const float levels = std::ceil((g.mainFloorTop - lowest) / ch) + 1;
    cfg.bmin[1] = g.mainFloorTop - (levels - 0.01f) * ch;
    cfg.bmin[2] = g.walkMin.z - 2 * cs;
    cfg.bmax[0] = g.walkMax.x + 2 * cs;
    cfg.bmax[1] = g.walkMax.y + agentHeight + climb;
    cfg.bmax[2] = g.walkMax.z + 2 * cs;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        Log::Error(
            "Navigation bake: the walkable area ({:.0f} x {:.0f} m) is too large for a cell size of {} m",
            cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], cs);
        return finish(false);
    }

    BuildContext ctx;
    auto fail = [&](const char* stage) {
        Log::Error("Navigation bake: {} failed; the navigation mesh is empty", stage);
        return finish(false);
    };
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("making the voxel grid");
    const int nv = static_cast<int>(g.verts.size() / 3);
    const int nt = static_cast<int>(g.areas.size());
    if (nt > 0 && !rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), g.areas.data(), nt, *hf,
                                        cfg.walkableClimb))
        return fail("voxelising the sources");
    FillSolids(ctx, g, *hf, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compacting the voxels");
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("keeping clear of walls");
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("splitting the floor into regions");

    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("tracing region outlines");
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("building polygons");
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("building the height detail");

    if (pmesh->npolys == 0) {
        Log::Warning(
            "Navigation bake: nothing walkable is left once {} m is kept clear of walls and obstacles",
            radius);
        return finish(false);
    }
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_NULL_AREA ? 0 : kWalkFlag;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = agentHeight;
    params.walkableRadius = radius;
    params.walkableClimb = climb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navigation bake: the mesh could not be packed ({} polygons, {} vertices)", pmesh->npolys,
                   pmesh->nverts);
        return finish(false);
    }
    impl_->mesh = dtAllocNavMesh();
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a tile that failed to load was not taken over by the mesh
        Log::Error("Navigation bake: the mesh could not be set up");
        impl_->Free();
        return finish(false);
    }
    impl_->query = dtAllocNavMeshQuery();
    impl_->crowd = dtAllocCrowd();
    const int maxAgents = std::max(1, s.maxAgents);
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 4096)) || !impl_->crowd ||
        !impl_->crowd->init(maxAgents, std::max(radius * 2, 0.6f), impl_->mesh)) {
        Log::Error("Navigation bake: the path query or the crowd could not be set up");
        impl_->Free();
        return finish(false);
    }
    // Medium-quality avoidance: enough for shoppers passing in aisles, cheap for thirty of them.
    dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
    impl_->polyCount = pmesh->npolys;
    impl_->BuildIslands();

    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Info("Navigation mesh baked: {} polygons from {} walkable and {} obstacle boxes in {:.1f} ms",
              impl_->polyCount, g.walkable, g.obstacles, ms);
    return finish(true);
}

void NavMesh::EndFrame() {
    if (rebuildRequested_) Bake();
}

// ---- queries ----

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    if (!impl_->query || !Finite(point) || !(maxDistance >= 0) || !std::isfinite(maxDistance)) return false;
    dtPolyRef ref;
    Vector3 nearest;
    if (!impl_->Nearest(point, {maxDistance, maxDistance, maxDistance}, ref, nearest)) return false;
    const float d = Distance(point, nearest);
    if (d > maxDistance + 1e-4f) return false;
    hit = {nearest, d, true};
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.Clear();
    if (!impl_->query) return false;
    const float r = settings.agentPlacementRange;
    const Vector3 ext{r, std::max(r, settings.agentHeight * 0.5f), r};
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!impl_->Nearest(from, ext, startRef, start) || !impl_->Nearest(to, ext, endRef, end)) return false;

    std::array<dtPolyRef, kMaxPathPolys> polys;
    int count = 0;
    const Vec startV(start);
    Vec endV(end);
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, startV.v, endV.v, &impl_->filter,
                                              polys.data(), &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    const dtPolyRef last = polys[static_cast<size_t>(count - 1)];
    const bool partial = last != endRef;
    if (partial) {
        Vec closest;
        if (dtStatusFailed(impl_->query->closestPointOnPoly(last, endV.v, closest.v, nullptr))) return false;
        endV = closest;
    }

    std::array<float, kMaxCorners * 3> corners;
    int cornerCount = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(startV.v, endV.v, polys.data(), count, corners.data(),
                                                      nullptr, nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(FromFloats(&corners[static_cast<size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

// ---- agents ----

const dtCrowdAgent* NavMesh::Impl::Agent(const NavMeshAgent& a) const {
    if (!crowd || a.crowdIndex_ < 0) return nullptr;
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    return ag && ag->active ? ag : nullptr;
}

dtCrowdAgent* NavMesh::Impl::EditableAgent(const NavMeshAgent& a) {
    if (!crowd || a.crowdIndex_ < 0) return nullptr;
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    return ag && ag->active ? ag : nullptr;
}

void NavMesh::Register(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.nav_ = this;
    agent.hasPath_ = false;
    const Vector3 feet = agent.gameObject().Position() - Vector3{0, agent.baseOffset, 0};
    if (impl_->crowd)
        PlaceAgent(agent, feet, settings.agentPlacementRange, true);
    else
        agent.lastWritten_ = feet;
}

void NavMesh::Unregister(NavMeshAgent& agent) {
    RemoveFromCrowd(agent);
    std::erase(agents_, &agent);
    agent.nav_ = nullptr;
    agent.hasPath_ = false;
    ++revision_;
}

void NavMesh::RemoveFromCrowd(NavMeshAgent& agent) {
    if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.appliedSpeed_ = agent.appliedAcceleration_ = agent.appliedRadius_ = agent.appliedHeight_ = -1;
    agent.appliedStopped_ = false;
}

bool NavMesh::PlaceAgent(NavMeshAgent& agent, Vector3 position, float range, bool warnIfOff) {
    ++revision_;
    dtPolyRef ref;
    Vector3 onMesh;
    const Vector3 ext{range, std::max(range, settings.agentHeight * 0.5f), range};
    if (!impl_->crowd || !impl_->Nearest(position, ext, ref, onMesh)) {
        RemoveFromCrowd(agent);
        agent.lastWritten_ = position;
        if (warnIfOff && impl_->crowd)
            Log::Warning("NavMeshAgent '{}' is not on the navigation mesh at ({:.2f}, {:.2f}, {:.2f})",
                         agent.gameObject().name, position.x, position.y, position.z);
        return false;
    }
    RemoveFromCrowd(agent);
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = 0.3f;
    params.height = 1.8f;
    params.userData = &agent;
    const Vec at(onMesh);
    const int index = impl_->crowd->addAgent(at.v, &params);
    if (index < 0) {
        agent.lastWritten_ = position;
        Log::Error("NavMeshAgent '{}': the crowd is full ({} agents); it stands still",
                   agent.gameObject().name, impl_->crowd->getAgentCount());
        return false;
    }
    agent.crowdIndex_ = index;
    SyncParameters(agent, true);
    agent.gameObject().SetPosition(onMesh + Vector3{0, agent.baseOffset, 0});
    agent.lastWritten_ = onMesh;
    return true;
}

void NavMesh::SyncParameters(NavMeshAgent& agent, bool force) {
    if (!impl_->crowd || agent.crowdIndex_ < 0) return;
    const bool stopped = agent.isStopped;
    const float maxSpeed = (stopped || agent.braking_) ? 0.0f : Sanitize(agent.speed, 0.0f, 3.5f);
    const float accel = Sanitize(agent.acceleration, 0.0f, 8.0f);
    const float radius = Sanitize(agent.radius, 0.05f, 0.3f);
    const float height = Sanitize(agent.height, 0.1f, 1.8f);
    if (stopped && !agent.appliedStopped_) {
        // Stopping is immediate: the agent freezes where it stands rather than coasting.
        if (dtCrowdAgent* ag = impl_->EditableAgent(agent)) {
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
        }
    }
    agent.appliedStopped_ = stopped;
    if (!force && maxSpeed == agent.appliedSpeed_ && accel == agent.appliedAcceleration_ &&
        radius == agent.appliedRadius_ && height == agent.appliedHeight_)
        return;
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = accel;
    params.maxSpeed = maxSpeed;
    params.collisionQueryRange = radius * 12;
    params.pathOptimizationRange = radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = &agent;
    impl_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
    agent.appliedSpeed_ = maxSpeed;
    agent.appliedAcceleration_ = accel;
    agent.appliedRadius_ = radius;
    agent.appliedHeight_ = height;
}

bool NavMesh::RequestTarget(NavMeshAgent& agent, Vector3 target, const char* context) {
    const std::string& name = agent.gameObject().name;
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) {
        Log::Warning("NavMeshAgent '{}': {}: it is not on the navigation mesh", name, context);
        agent.hasPath_ = false;
        return false;
    }
    const float r = settings.destinationSearchRange;
    dtPolyRef ref;
    Vector3 goal;
    if (!impl_->Nearest(target, {r, r, r}, ref, goal) || Distance(goal, target) > r + 1e-4f) {
        Log::Warning("NavMeshAgent '{}': {}: no walkable point within {} m of ({:.2f}, {:.2f}, {:.2f})", name,
                     context, r, target.x, target.y, target.z);
        return false;
    }
    if (impl_->IslandOf(ref) != impl_->IslandOf(ag->corridor.getFirstPoly())) {
        Log::Warning("NavMeshAgent '{}': {}: ({:.2f}, {:.2f}, {:.2f}) cannot be reached from where it stands",
                     name, context, target.x, target.y, target.z);
        return false;
    }
    // Asking again for the destination it already walks to keeps the path it has.
    if (agent.hasPath_ && !agent.pathFailed_ && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
        Distance(goal, agent.destination_) < 1e-3f)
        return true;
    const Vec goalV(goal);
    if (!impl_->crowd->requestMoveTarget(agent.crowdIndex_, ref, goalV.v)) {
        Log::Warning("NavMeshAgent '{}': the move to ({:.2f}, {:.2f}, {:.2f}) was refused", name, goal.x,
                     goal.y, goal.z);
        return false;
    }
    agent.hasPath_ = true;
    agent.pathFailed_ = false;
    agent.braking_ = false;
    agent.destination_ = goal;
    ++revision_;
    return true;
}

bool NavMesh::AgentSetDestination(NavMeshAgent& agent, Vector3 target) {
    return RequestTarget(agent, target, "SetDestination");
}

bool NavMesh::AgentWarp(NavMeshAgent& agent, Vector3 position) {
    dtPolyRef ref;
    Vector3 onMesh;
    const float r = settings.agentPlacementRange;
    if (!impl_->Nearest(position, {r, std::max(r, settings.agentHeight * 0.5f), r}, ref, onMesh)) {
        Log::Warning(
            "NavMeshAgent '{}': cannot warp to ({:.2f}, {:.2f}, {:.2f}), no walkable point within {} m",
            agent.gameObject().name, position.x, position.y, position.z, r);
        return false;
    }
    agent.hasPath_ = false;
    agent.braking_ = false;
    return PlaceAgent(agent, position, r, true);
}

void NavMesh::AgentResetPath(NavMeshAgent& agent) {
    if (impl_->Agent(agent)) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
    agent.hasPath_ = false;
    agent.braking_ = false;
    ++revision_;
}

bool NavMesh::AgentPathPending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!agent.hasPath_ || !ag) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMesh::AgentHasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return agent.hasPath_ && ag && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMesh::AgentOnMesh(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMesh::AgentPartial(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return ag && ag->partial;
}

Vector3 NavMesh::AgentVelocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    return ag ? FromFloats(ag->vel) : Vector3{};
}

float NavMesh::AgentRemainingDistance(const NavMeshAgent& agent) const {
    if (!AgentHasPath(agent)) return 0;
    if (AgentPathPending(agent)) return kInfinity;
    if (agent.remainingRevision_ == revision_) return agent.remaining_;
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!ag) return 0;
    Vector3 prev = FromFloats(ag->npos);
    float sum = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 corner = FromFloats(&ag->cornerVerts[i * 3]);
        sum += Distance(prev, corner);
        prev = corner;
    }
    if (ag->ncorners == 0) {
        sum = Distance(prev, FromFloats(ag->corridor.getTarget()));
    } else if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        // The crowd looks only a few corners ahead; the rest of the way comes from the corridor.
        std::array<float, kMaxCorners * 3> corners;
        int count = 0;
        const dtStatus status = impl_->query->findStraightPath(
            ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
            corners.data(), nullptr, nullptr, &count, kMaxCorners);
        if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            sum = kInfinity;
        } else {
            sum = 0;
            prev = FromFloats(ag->npos);
            for (int i = 0; i < count; ++i) {
                const Vector3 corner = FromFloats(&corners[static_cast<size_t>(i) * 3]);
                sum += Distance(prev, corner);
                prev = corner;
            }
        }
    }
    agent.remaining_ = sum;
    agent.remainingRevision_ = revision_;
    return sum;
}

// ---- frame ----

void NavMesh::Update(float dt) {
    if (!impl_->crowd) return;
    for (NavMeshAgent* a : agents_) {
        const Vector3 feet = a->gameObject().Position() - Vector3{0, a->baseOffset, 0};
        if ((feet - a->lastWritten_).SqrMagnitude() > 1e-6f) {
            // Moved by hand: join the mesh there and carry on.
            const bool wasOn = a->crowdIndex_ >= 0;
            const bool hadPath = a->hasPath_;
            if (PlaceAgent(*a, feet, settings.agentPlacementRange, wasOn) && hadPath) {
                a->hasPath_ = false;
                RequestTarget(*a, a->destination_, "re-planning after being moved by hand");
            }
        }
        if (a->crowdIndex_ < 0) continue;
        a->braking_ = a->stoppingDistance > 0 && AgentHasPath(*a) && !AgentPathPending(*a) &&
                      AgentRemainingDistance(*a) <= a->stoppingDistance;
        SyncParameters(*a, false);
    }
    if (dt > 0) impl_->crowd->update(dt, nullptr);
    ++revision_;
    for (NavMeshAgent* a : agents_) {
        const dtCrowdAgent* ag = impl_->Agent(*a);
        if (!ag) continue;
        if (a->hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED && !a->pathFailed_) {
            a->pathFailed_ = true;
            a->hasPath_ = false;
            Log::Warning("NavMeshAgent '{}': no path could be found to ({:.2f}, {:.2f}, {:.2f})",
                         a->gameObject().name, a->destination_.x, a->destination_.y, a->destination_.z);
        }
        FinishArrival(*a);
        WriteTransform(*a, dt);
    }
}

void NavMesh::FinishArrival(NavMeshAgent& agent) {
    dtCrowdAgent* ag = impl_->EditableAgent(agent);
    if (!ag || !agent.hasPath_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) return;
    if (ag->ncorners > 1 || (ag->ncorners == 1 && !(ag->cornerFlags[0] & DT_STRAIGHTPATH_END))) return;
    const float* target = ag->corridor.getTarget();
    const float d = dtVdist(ag->npos, target);
    if (d > kArrivalSnap || d < 1e-4f) return;
    ag->corridor.movePosition(target, impl_->query, &impl_->filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

void NavMesh::WriteTransform(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!ag) return;
    GameObject& obj = agent.gameObject();
    const Vector3 feet = FromFloats(ag->npos);
    obj.SetPosition(feet + Vector3{0, agent.baseOffset, 0});
    agent.lastWritten_ = feet;
    if (!agent.updateRotation || dt <= 0) return;
    const Vector3 flat{ag->vel[0], 0, ag->vel[2]};
    if (flat.Magnitude() < 0.05f) return;
    const Vector3 forward = obj.Forward();
    const float targetYaw = std::atan2(flat.x, flat.z) * kRad2Deg;
    float delta = targetYaw;
    if (Vector3{forward.x, 0, forward.z}.SqrMagnitude() > 1e-8f) {
        delta = targetYaw - std::atan2(forward.x, forward.z) * kRad2Deg;
        delta = std::remainder(delta, 360.0f);
    }
    const float maxStep = Sanitize(agent.angularSpeed, 0.0f, 120.0f) * dt;
    delta = std::clamp(delta, -maxStep, maxStep);
    if (delta != 0) obj.SetRotation(Quaternion::AngleAxis(delta, Vector3::Up()) * obj.Rotation());
}

}  // namespace platform
