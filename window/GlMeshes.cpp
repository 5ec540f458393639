/*
 * Uploads a mesh to the GPU the first time it is drawn and keeps the buffers under the mesh's
 * address. The cache holds a weak reference, so it does not keep a mesh alive: a dead entry goes
 * when its address turns up again or when PurgeMeshes sweeps. The outline pass draws from these
 * buffers, while the lit pass takes just the index count and edges from here and draws its own
 * world-space vertices.
 */
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/Mesh.h"

namespace window {

using namespace platform;

// ---- meshes ----

const GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || !mesh->Drawable()) return nullptr;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // Same address, different mesh: the old one died and a new one took its place.
        if (it->second.source.lock() == mesh) return &it->second;
        ReleaseMesh(it->second);
        meshes_.erase(it);
    }
    // Outline normals: every vertex at one position gets the average of their normals, so the
    // pushed-out shell of a hard-edged shape has no cracks at its corners.
    std::map<std::tuple<int, int, int>, Vector3> byPosition;
    // Rounding to 1/10000 of a unit lets nearly equal corners share a key: 0.50001 and 0.50004
    // both become 5000.
    auto key = [](Vector3 p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)),
                               static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    for (size_t i = 0; i < mesh->vertices.size(); ++i) byPosition[key(mesh->vertices[i])] += mesh->normals[i];
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * kFloatsPerVertex);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        Vector3 p = mesh->vertices[i], n = mesh->normals[i];
        Vector2 uv = mesh->uv[i];
        Vector3 s = byPosition[key(p)].Normalized();
        // Opposed normals such as (0,0,1) and (0,0,-1) cancel out and leave no direction to push
        // along. A unit vector has squared length 1, so anything under 0.5 falls back to the
        // vertex's own normal.
        if (s.SqrMagnitude() < 0.5f) s = n;
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, s.x, s.y, s.z});
    }
    GpuMesh g;
    g.source = mesh;
    g.indexCount = static_cast<int>(mesh->triangles.size());
    g.edges = SmoothedEdges(*mesh);
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The VAO records this binding, so it must be bound by now; DrawOutlines later binds the VAO
    // alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(uint32_t)),
                 mesh->triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto attrib = [&](GLuint index, int size, int offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<size_t>(offset) * sizeof(float)));
    };
    // Offsets follow the order of the 11 floats inserted above, and kFloatsPerVertex must match
    // them.
    attrib(0, 3, 0);
    attrib(1, 3, 3);
    attrib(2, 2, 6);
    attrib(3, 3, 8);
    glBindVertexArray(0);
    // Map entries stay put when the table grows, so draw items may hold this pointer until the
    // entry is erased.
    return &(meshes_[mesh.get()] = g);
}

void GlRenderer::ReleaseMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    m.vao = m.vbo = m.ebo = 0;
}

// Erasing breaks pointers held by draw items, so Render calls this before it gathers any.
void GlRenderer::PurgeMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            ReleaseMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace window
