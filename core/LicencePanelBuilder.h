#pragma once
// The product licence window: one row per licence with its goods, its button and price.
namespace startup {
struct SceneContext;
}

namespace core {

class LicencePanelBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core
