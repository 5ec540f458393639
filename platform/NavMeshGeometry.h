#pragma once
// What a bake gathers from the scene's sources: floor and obstacle triangles for Recast, and
// obstacle boxes as solids that fill the voxel columns inside them.
#include <Recast.h>

#include <vector>

#include "platform/Math.h"
#include "platform/NavMeshMath.h"

namespace platform {

class NavMeshSource;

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

// Adds a source's box: its faces as triangles (floors walkable up to the slope limit) and, for an
// obstacle, its solid.
void AddBox(const NavMeshSource& source, float maxSlopeDegrees, Geometry& g);
// Blocks the voxel columns inside every obstacle's solid.
void FillSolids(rcContext& ctx, const Geometry& g, rcHeightfield& hf, int mergeThreshold);

}  // namespace platform
