#pragma once
// The cash and energy offer windows: a rewarded video for more of either.
namespace startup {
struct SceneContext;
}

namespace core {

class OfferPanelsBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core
