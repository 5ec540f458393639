#pragma once
#include <cstdint>

#include "platform/Math.h"

namespace window {

// A line edge smoothing draws along a mesh: between two of its vertices, where faces meet. With
// the planes of the two faces on it, an edge on the mesh's far side is left out.
struct SmoothedEdge {
    uint32_t a = 0, b = 0;
    platform::Vector3 at;          // on the edge
    platform::Vector3 normals[2];  // of its faces, when it has two
    bool twoFaces = false;
};

}  // namespace window
