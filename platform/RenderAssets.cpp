/*
 * Keeps meshes and materials in two maps by name and hands out shared pointers, so a look already
 * taken outlives its replacement here. Failed lookups return null and go through ReportMissing.
 */
#include "platform/RenderAssets.h"

#include "platform/Log.h"

namespace platform {

void RenderAssets::AddMesh(const std::string& name, std::shared_ptr<const Mesh> mesh) {
    meshes_[name] = std::move(mesh);
}

void RenderAssets::AddMaterial(const std::string& name, std::shared_ptr<Material> material) {
    materials_[name] = std::move(material);
}

std::shared_ptr<const Mesh> RenderAssets::FindMesh(const std::string& name) const {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    ReportMissing("mesh", name);
    return nullptr;
}

std::shared_ptr<Material> RenderAssets::FindMaterial(const std::string& name) const {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    ReportMissing("material", name);
    return nullptr;
}

void RenderAssets::ReportMissing(const char* kind, const std::string& name) const {
    // The kind is part of the key, so "mesh:crate" and "material:crate" are each logged once;
    // insert reports false for a repeat.
    if (!reportedMissing_.insert(std::string(kind) + ":" + name).second) return;
    Log::Warning("No {} named '{}' is registered; the object keeps its look", kind, name);
}

}  // namespace platform
