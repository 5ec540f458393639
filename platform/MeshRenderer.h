#pragma once
// Draws a mesh on its object with a material, lit by the scene's lights. Renderers on inactive
// objects, or switched off, are not drawn.
#include <memory>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace platform {

class Engine;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type, std::shared_ptr<Material> material = nullptr);
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    // The material drawn, possibly shared with other renderers; empty draws plain white.
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    // An empty mesh or one that cannot be drawn is logged (with the object's name) and the
    // renderer draws nothing until it gets a good one.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    void SetPrimitive(PrimitiveType type) { SetMesh(Mesh::Primitive(type)); }

    // This renderer's own material: the first call copies the shared one (or makes a white
    // one), so changing it leaves every other renderer as it was.
    Material& UniqueMaterial();

    // The mesh's box moved into world space (an empty box at the object without a mesh).
    Bounds WorldBounds() const;

    // Live renderers of the running engine, in the order they came alive.
    static std::vector<MeshRenderer*> AllLive();
    static const std::vector<MeshRenderer*>& LiveInAllEngines();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> mesh_;
    bool ownsMaterial_ = false;
};

}  // namespace platform
