/*
 * Turns scene boxes into the input of a navigation bake. AddBox runs once per source and appends
 * to a shared Geometry: triangles with an area each, the bounds of the walkable boxes, the largest
 * floor and, for obstacles with volume, a Solid. FillSolids then stamps those solids into the
 * heightfield column by column, so it has to run after the boxes are added. Invert prepares the
 * matrix that ColumnInside uses to cut a vertical line against a box.
 */
#include "platform/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/NavMeshSource.h"

namespace platform {

namespace {

bool Invert(const Vector3 cols[3], Vector3 rows[3]) {
    // rows of the inverse are the cross products of the columns over the determinant
    const Vector3 r0 = Cross(cols[1], cols[2]);
    const Vector3 r1 = Cross(cols[2], cols[0]);
    const Vector3 r2 = Cross(cols[0], cols[1]);
    const float det = Dot(cols[0], r0);
    // The determinant is the box's signed volume, so a flat box stops here, before rows is
    // touched.
    if (std::fabs(det) < 1e-9f) return false;
    rows[0] = r0 / det;
    rows[1] = r1 / det;
    rows[2] = r2 / det;
    return true;
}

// Where the vertical line through (x, z) runs inside the solid, as world heights.
bool ColumnInside(const Solid& s, float x, float z, float& y0, float& y1) {
    const Vector3 rel{x - s.origin.x, -s.origin.y, z - s.origin.z};
    float lo = -kInfinity, hi = kInfinity;
    for (const Vector3& row : s.inverseRows) {
        const float start = Dot(row, rel);  // local coordinate at world height 0
        const float slope = row.y;          // change per metre of height
        // The line runs parallel to this pair of faces: it is between them at every height or at
        // none.
        if (std::fabs(slope) < 1e-9f) {
            if (start < 0 || start > 1) return false;
            continue;
        }
        // For an upright box from height 1 to 3, start is -0.5 and slope 0.5, which gives 1 and 3.
        float t0 = (0 - start) / slope, t1 = (1 - start) / slope;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        // The heights allowed by the three pairs of faces no longer overlap, so the line misses
        // the box.
        if (lo > hi) return false;
    }
    y0 = lo;
    y1 = hi;
    return std::isfinite(lo) && std::isfinite(hi);
}

}  // namespace

void AddBox(const NavMeshSource& source, float maxSlopeDegrees, Geometry& g) {
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const auto c = source.WorldCorners();
    Vector3 middle;
    for (const Vector3& p : c) middle += p / 8.0f;
    const bool walkable = source.kind == NavMeshSourceKind::Walkable;
    // A face counts as floor when its normal's y exceeds this: at a limit of 45 degrees that is
    // 0.707, and a 30 degree ramp passes with 0.866.
    const float minUp = std::cos(maxSlopeDegrees * kDeg2Rad);

    // Three floats make a vertex, so with 24 floats stored this box's corners start at index 8.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const Vector3& p : c) {
        g.verts.insert(g.verts.end(), {p.x, p.y, p.z});
        // Obstacles leave the walk bounds alone, so a tall wall does not stretch them.
        if (walkable) {
            g.walkMin = {std::min(g.walkMin.x, p.x), std::min(g.walkMin.y, p.y), std::min(g.walkMin.z, p.z)};
            g.walkMax = {std::max(g.walkMax.x, p.x), std::max(g.walkMax.y, p.y), std::max(g.walkMax.z, p.z)};
        }
    }
    for (const auto& face : kFaces) {
        Vector3 faceMiddle;
        for (int i : face) faceMiddle += c[static_cast<size_t>(i)] / 4.0f;
        const Vector3 outward = faceMiddle - middle;
        // Splits the face into a fan from its first corner: {0, 2, 6, 4} gives 0-2-6 and 0-6-4.
        for (int t = 0; t < 2; ++t) {
            const int i0 = face[0], i1 = face[1 + t], i2 = face[2 + t];
            Vector3 n = Cross(c[static_cast<size_t>(i1)] - c[static_cast<size_t>(i0)],
                              c[static_cast<size_t>(i2)] - c[static_cast<size_t>(i0)]);
            // Collapsed faces, such as the sides of a flat box, have no normal to judge and are
            // dropped.
            if (n.SqrMagnitude() < 1e-12f) continue;
            // A flat box has no inside: both of its big faces count as facing up.
            if (outward.SqrMagnitude() > 1e-10f ? Dot(n, outward) < 0 : n.y < 0) n = -n;
            // The flipped normal only decides the area; the indices keep their order. A floor's
            // sides and underside are stored too, as unwalkable.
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
        // Measured on the axis-aligned footprint, so a turned floor counts with its bounding
        // rectangle. On a tie the earlier floor stays.
        const float area = (maxX - minX) * (maxZ - minZ);
        if (area > g.mainFloorArea) {
            g.mainFloorArea = area;
            g.mainFloorTop = top;
        }
        return;
    }
    ++g.obstacles;
    // Corners 1, 2 and 4 each differ from corner 0 along one local axis, so these are the box's
    // three edges.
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

void FillSolids(rcContext& ctx, const Geometry& g, rcHeightfield& hf, int mergeThreshold) {
    const float cs = hf.cs, ch = hf.ch;
    const float top = hf.bmax[1] - hf.bmin[1];
    for (const Solid& s : g.solids) {
        // The ranges are clamped to the grid; a box wholly outside ends with x0 above x1 or z0
        // above z1 and the loops do nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor((s.boundsMin.x - hf.bmin[0]) / cs)));
        const int x1 =
            std::min(hf.width - 1, static_cast<int>(std::floor((s.boundsMax.x - hf.bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((s.boundsMin.z - hf.bmin[2]) / cs)));
        const int z1 =
            std::min(hf.height - 1, static_cast<int>(std::floor((s.boundsMax.z - hf.bmin[2]) / cs)));
        for (int iz = z0; iz <= z1; ++iz) {
            for (int ix = x0; ix <= x1; ++ix) {
                float y0, y1;
                // Each column is tested at its centre, so a wall thin enough to pass between
                // centres is left to its triangles.
                const float x = hf.bmin[0] + (static_cast<float>(ix) + 0.5f) * cs;
                const float z = hf.bmin[2] + (static_cast<float>(iz) + 0.5f) * cs;
                if (!ColumnInside(s, x, z, y0, y1)) continue;
                float lo = y0 - hf.bmin[1], hi = y1 - hf.bmin[1];
                if (hi < 0 || lo > top) continue;
                lo = std::max(lo, 0.0f);
                hi = std::min(hi, top);
                // Rounds outwards to whole cells: with ch at 0.1, a solid from 0.25 to 0.52 fills
                // cells 2 up to 6.
                const int smin = std::clamp(static_cast<int>(std::floor(lo / ch)), 0, RC_SPAN_MAX_HEIGHT);
                const int smax =
                    std::clamp(static_cast<int>(std::ceil(hi / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
                rcAddSpan(&ctx, hf, ix, iz, static_cast<unsigned short>(smin),
                          static_cast<unsigned short>(smax), RC_NULL_AREA, mergeThreshold);
            }
        }
    }
}

}  // namespace platform
