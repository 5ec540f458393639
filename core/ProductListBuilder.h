#pragma once
// The product list window and the template of one product's entry in it.
namespace startup {
struct SceneContext;
}

namespace core {

class ProductListBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core
