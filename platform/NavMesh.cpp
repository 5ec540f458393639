/*
 * Manages the navigation system's lifetime and turns a rebuild request into a single bake at the
 * end of the frame. Mesh, query and crowd live in impl_, are released together, and stay null
 * until a bake makes them.
 */
#include "platform/NavMesh.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshImpl.h"

namespace platform {

// The crowd and the query point into the mesh, so the mesh goes last. Null pointers are accepted,
// which lets a half-built bake be released too.
void NavMesh::Impl::Free() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    islands.clear();
    polyCount = 0;
}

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

void NavMesh::EndFrame() {
    if (rebuildRequested_) Bake();
}

}  // namespace platform
