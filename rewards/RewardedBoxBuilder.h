#pragma once
// The growing cash reward's button on the heads-up display, and the gift that stands in the store
// where the layout puts it (the interaction controller offers it when aimed at).
namespace startup {
struct SceneContext;
}

namespace rewards {

class RewardedBoxBuilder {
public:
    static constexpr const char* kGiftName = "RewardGift";
    static void Build(startup::SceneContext& scene);
};

}  // namespace rewards
