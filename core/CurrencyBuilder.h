#pragma once
// The currency manager, on at creation so it publishes itself before anything else runs.
namespace startup {
struct SceneContext;
}

namespace core {

class CurrencyBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core
