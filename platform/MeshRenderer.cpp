/*
 * Ties a mesh and a material to an object and keeps the renderer listed while it is enabled. Bad
 * meshes are reported but still stored, so code that uses the mesh has to test for null and
 * Drawable, as WorldBounds does.
 */
#include "platform/MeshRenderer.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LiveList.h"
#include "platform/Log.h"

namespace platform {

MeshRenderer::MeshRenderer(PrimitiveType type, std::shared_ptr<Material> material_)
    : material(std::move(material_)), mesh_(Mesh::Primitive(type)) {}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material_)
    : material(std::move(material_)), mesh_(std::move(mesh)) {}

namespace {
void ReportMesh(const GameObject& owner, const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh)
        Log::Warning("Renderer on '{}' has no mesh; it draws nothing", owner.name);
    else if (!mesh->Drawable())
        Log::Warning("Renderer on '{}' has mesh '{}', which {}; it draws nothing", owner.name, mesh->name,
                     mesh->Problem());
}
}  // namespace

void MeshRenderer::Awake() {
    // The constructor runs before the renderer has an object to name, so a bad mesh given
    // there is reported here. No mesh yet is normal: it is usually set right after.
    if (mesh_) ReportMesh(gameObject(), mesh_);
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    // Must come before the move, which would leave the parameter null and report every mesh as
    // missing.
    ReportMesh(gameObject(), mesh);
    mesh_ = std::move(mesh);
}

Material& MeshRenderer::UniqueMaterial() {
    if (!ownsMaterial_) {
        // The pointer is swapped for a copy, so renderers sharing the old material keep it.
        material = material ? std::make_shared<Material>(*material) : Material::Create("Default");
        ownsMaterial_ = true;
    }
    return *material;
}

// All eight corners are needed once the object turns. For a unit cube turned 45 degrees about Y,
// the min and max corners alone would span a box with no thickness on one axis.
Bounds MeshRenderer::WorldBounds() const {
    const GameObject& o = gameObject();
    if (!mesh_ || !mesh_->Drawable()) return Bounds(o.Position(), Vector3::Zero());
    Vector3 lo = mesh_->bounds.Min(), hi = mesh_->bounds.Max();
    Bounds out(o.TransformPoint(lo), Vector3::Zero());
    // Bits 0, 1 and 2 of i pick hi or lo for x, y and z: 5 means hi.x, lo.y, hi.z. Corner 0
    // already seeded the box.
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(
            o.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    return out;
}

std::vector<MeshRenderer*> MeshRenderer::AllLive() {
    return LiveList<MeshRenderer>::OfEngine(Engine::Current());
}

const std::vector<MeshRenderer*>& MeshRenderer::LiveInAllEngines() {
    return LiveList<MeshRenderer>::Items();
}

void MeshRenderer::OnEnable() {
    LiveList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    // The lists give out raw pointers, so a renderer has to leave before it is destroyed.
    LiveList<MeshRenderer>::Remove(this);
}

}  // namespace platform
