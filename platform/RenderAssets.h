#pragma once
// Meshes and materials by name, for content that names its look rather than building it: the
// content registers them as it loads, components find them when they take their look. Reached
// through the engine, like any system.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace platform {

class RenderAssets : public EngineSystem {
public:
    void AddMesh(const std::string& name, std::shared_ptr<const Mesh> mesh);
    void AddMaterial(const std::string& name, std::shared_ptr<Material> material);
    // Null for a name nobody registered; each such name is logged once.
    std::shared_ptr<const Mesh> FindMesh(const std::string& name) const;
    std::shared_ptr<Material> FindMaterial(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const Mesh>> meshes_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    mutable std::set<std::string> reportedMissing_;
    void ReportMissing(const char* kind, const std::string& name) const;
};

}  // namespace platform
