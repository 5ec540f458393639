#pragma once
// The navigation system's insides, shared by the files that implement it: the Detour mesh, its
// path query and the crowd that steers the agents.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "platform/Math.h"
#include "platform/NavMesh.h"
#include "platform/NavMeshMath.h"

namespace platform {

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    std::vector<int> islands;  // connected part of the mesh each polygon belongs to
    int polyCount = 0;

    ~Impl() { Free(); }
    void Free();  // NavMesh.cpp

    // Queries (NavMeshQueries.cpp).
    bool Nearest(Vector3 p, Vector3 halfExtents, dtPolyRef& ref, Vector3& out) const;
    int IslandOf(dtPolyRef ref) const;
    void BuildIslands();  // NavMeshBake.cpp

    // The agent's place in the crowd, if it has one (NavMeshAgents.cpp).
    const dtCrowdAgent* Agent(const NavMeshAgent& a) const;
    dtCrowdAgent* EditableAgent(const NavMeshAgent& a);
};

}  // namespace platform
