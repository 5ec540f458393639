// Baking: the scene's sources voxelised by Recast into one Detour tile, its islands found, and
// the agents carried over onto the new mesh.
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshGeometry.h"
#include "platform/NavMeshImpl.h"
#include "platform/NavMeshSource.h"

namespace platform {

namespace {

constexpr unsigned short kWalkFlag = 1;  // the query filter passes only polygons with a flag set
// The mesh is a single tile; more cells than this would not fit its 16-bit vertex indices anyway.
constexpr long long kMaxGridCells = 16'000'000;

// Recast reports problems through its context; they become the game's log lines.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    // Progress messages match neither branch and are dropped. The length is clamped at zero first,
    // because a negative int cast to size_t would become an enormous view.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        std::string_view text(msg, static_cast<size_t>(std::max(len, 0)));
        if (category == RC_LOG_ERROR)
            Log::Error("Navigation bake: {}", text);
        else if (category == RC_LOG_WARNING)
            Log::Warning("Navigation bake: {}", text);
    }
};

// Taking the free function as a template argument leaves the deleter without state. Each Recast
// object is then released by its matching rcFree call on every return path of Bake, including the
// early ones.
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

}  // namespace

// Flood fill over polygon links: two points are mutually reachable when their polygons
// share an island, so an unreachable destination is refused without a path search.
void NavMesh::Impl::BuildIslands() {
    // islands is indexed by polygon number within tile 0, and -1 marks a polygon not reached yet.
    // If polygons 0 and 1 are linked and 2 stands alone, the result is 0, 0, 1. Without a mesh the
    // list stays empty.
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
        // Polygons are numbered when pushed, not when popped, so none enters the stack twice even
        // if several neighbours link to it.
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

// Works in three stages: detach the agents and free the old mesh, build the new one from boxes,
// then reattach the agents. Every return goes through finish(), so agents are offered a place
// again after a failed bake too; a new early return must do the same.
bool NavMesh::Bake() {
    const auto began = std::chrono::steady_clock::now();
    rebuildRequested_ = false;
    // Counts attempts, not successes. The revision below also moves on whatever the outcome,
    // because the agents lose their old paths either way.
    ++bakeCount_;
    ++revision_;

    // Agents leave the old crowd with their place, speed and destination, to rejoin the new one.
    struct Carried {
        NavMeshAgent* agent;
        // At the height of the mesh rather than of the object's origin: an object at y 1.0 with a
        // baseOffset of 1.0 is carried at y 0.
        Vector3 position;
        Vector3 velocity;
        bool hadPath;
        bool wasOnMesh;
    };
    std::vector<Carried> carried;
    for (NavMeshAgent* a : agents_) {
        Carried c{a, a->gameObject().Position() - Vector3{0, a->baseOffset, 0}, {}, a->hasPath_, false};
        // The crowd's own position is preferred to the object's. These values are copied because
        // the old crowd's records must not be read after Free() below.
        if (const dtCrowdAgent* ag = impl_->Agent(*a)) {
            c.position = FromFloats(ag->npos);
            c.velocity = FromFloats(ag->vel);
            c.wasOnMesh = true;
        }
        carried.push_back(c);
        // A slot number from the old crowd means nothing in the new one. hadPath was saved above,
        // before hasPath_ is cleared here.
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
    // Without an engine there is no scene to search, and the boxes can come from alsoBaked alone.
    if (engine_) {
        for (NavMeshSource* src : engine_->FindObjectsOfType<NavMeshSource>()) {
            if (!src->IsActiveAndEnabled()) continue;
            if (!src->HasArea()) {
                // A bad source costs only itself: it is counted and logged, and the bake goes on
                // with the others.
                ++g.skipped;
                Log::Warning(
                    "Navigation bake: source '{}' skipped, its box is empty or invalid (size {} x {} x {})",
                    src->gameObject().name, src->size.x, src->size.y, src->size.z);
                continue;
            }
            AddBox(*src, slope, g);
        }
    }
    for (const NavMeshSource* src : alsoBaked)
        if (src && !src->IsActiveAndEnabled() && src->HasArea()) AddBox(*src, slope, g);

    auto finish = [&](bool built) {
        for (const Carried& c : carried) {
            NavMeshAgent& a = *c.agent;
            // Furniture set down on someone pushes them aside rather than off the floor.
            const float range = c.wasOnMesh ? std::max(s.agentPlacementRange, 1.5f) : s.agentPlacementRange;
            // Passing built as warnIfOff keeps a failed bake from adding a warning per agent to
            // the one already logged. An agent that finds no place gets neither its speed nor its
            // destination back.
            if (!PlaceAgent(a, c.position, range, built)) continue;
            // Restores the walking speed, so that a rebake does not make people start again from
            // rest.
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
    // Height and radius round up and climb rounds down, so voxel rounding never promises more room
    // than asked. The defaults give 90 voxels of headroom, 15 of climb and 3 cells of radius; with
    // 0.08 m cells the radius would be 3.75, hence 4 cells or 0.32 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(climb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast wants region sizes in cells, so square metres are divided by the area of one cell:
    // 0.5 m² at 0.1 m is about 50 cells.
    cfg.minRegionArea = static_cast<int>(Sanitize(s.minRegionArea, 0.0f, 0.5f) / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(4.0f / (cs * cs));
    // Six is the most vertices Detour accepts per polygon, so this cannot be raised on its own.
    cfg.maxVertsPerPoly = 6;
    // Unlike the counts above, both detail values are in metres: a height sample every 0.6 m and
    // an error of one 0.02 m voxel by default.
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    // The grid spans the floors; obstacles beyond them cannot matter to anyone walking.
    cfg.bmin[0] = g.walkMin.x - 2 * cs;
    // Voxel tops round up, so a floor between two voxel levels would lift everyone standing on
    // it by up to a voxel; the grid is shifted to put the main floor just under a level.
    const float lowest = g.walkMin.y - 2 * ch;
    // With the main floor and walkMin.y at 0 and ch 0.02, lowest is -0.04 and levels is 3. The
    // grid then starts at -0.0598 and its third level lies at 0.0002, just above the floor. The
    // extra level keeps the grid's bottom below lowest despite the 0.01 shift.
    const float levels = std::ceil((g.mainFloorTop - lowest) / ch) + 1;
    cfg.bmin[1] = g.mainFloorTop - (levels - 0.01f) * ch;
    cfg.bmin[2] = g.walkMin.z - 2 * cs;
    cfg.bmax[0] = g.walkMax.x + 2 * cs;
    // Leaves headroom above the highest floor, so that things hanging low over it still fall
    // inside the grid.
    cfg.bmax[1] = g.walkMax.y + agentHeight + climb;
    cfg.bmax[2] = g.walkMax.z + 2 * cs;
    // Counted in doubles before Recast converts them to ints: a far-flung floor would overflow
    // the conversion and pass the size check as a negative count.
    const double cellsX = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cs;
    const double cellsZ = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cs;
    // Comparisons with NaN are false, so bounds that are not numbers are refused here as well. The
    // limit equals 4000 x 4000 cells, or 400 x 400 m at 0.1 m.
    const bool fits = cellsX >= 0 && cellsZ >= 0 && cellsX * cellsZ <= static_cast<double>(kMaxGridCells);
    if (fits) rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked again because Recast rounds each side to whole cells, which can push the product
    // past the limit. Widening to long long keeps the product from overflowing an int.
    if (!fits || static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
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
    // No triangles is not an error, so the call is skipped then. The climb value lets a walkable
    // surface keep its mark when it merges with an unwalkable one of nearly the same height.
    if (nt > 0 && !rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), g.areas.data(), nt, *hf,
                                        cfg.walkableClimb))
        return fail("voxelising the sources");
    // The solids go in before the filters, which judge each span by the gaps and drops around it.
    FillSolids(ctx, g, *hf, cfg.walkableClimb);
    // Order matters: this filter can make low obstacles walkable when they are within climbing
    // height, and the next two then take away ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compacting the voxels");
    // The compact form replaces the voxel grid from here on, so the grid's memory is released
    // before the later stages allocate theirs.
    hf.reset();
    // Shrinks the floor by the agent's radius, which lets path queries treat an agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("keeping clear of walls");
    // The regions grow from the distance field, so it must be built first. The border is 0 because
    // a single tile has no neighbours to match.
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

    // Every step can succeed and still leave nothing: a 0.5 m aisle loses 0.3 m on each side at
    // the default radius. That is a warning about the layout, not a failed stage.
    if (pmesh->npolys == 0) {
        Log::Warning(
            "Navigation bake: nothing walkable is left once {} m is kept clear of walls and obstacles",
            radius);
        return finish(false);
    }
    // Recast leaves the flags at zero, and the query filter would then reject the whole mesh.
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
    // Detour takes these three in metres, so the settings are passed and not the voxel counts in
    // cfg.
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
    // The packed data is a copy, independent of pmesh and dmesh. DT_TILE_FREE_DATA below hands
    // that buffer to the mesh, which frees it along with the tile.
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
    // Both are stored before they are checked, so Free() can release whichever one was made if the
    // other fails.
    impl_->query = dtAllocNavMeshQuery();
    impl_->crowd = dtAllocCrowd();
    const int maxAgents = std::max(1, s.maxAgents);
    // The query may use 4096 search nodes; a search that runs out ends in a partial path. The
    // crowd is sized for agents up to twice the baked radius and at least 0.6 m.
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 4096)) || !impl_->crowd ||
        !impl_->crowd->init(maxAgents, std::max(radius * 2, 0.6f), impl_->mesh)) {
        Log::Error("Navigation bake: the path query or the crowd could not be set up");
        impl_->Free();
        return finish(false);
    }
    // Medium-quality avoidance: enough for shoppers passing in aisles, cheap for thirty of them.
    dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
    // Four fields of the crowd's first preset change; the rest keep Detour's defaults because the
    // preset was copied first.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
    impl_->polyCount = pmesh->npolys;
    // Must come before finish(true), which sends agents back to their destinations and needs the
    // islands of the new mesh.
    impl_->BuildIslands();

    // Measured before finish(), so putting the agents back is not part of the logged time.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Info("Navigation mesh baked: {} polygons from {} walkable and {} obstacle boxes in {:.1f} ms",
              impl_->polyCount, g.walkable, g.obstacles, ms);
    return finish(true);
}

}  // namespace platform
