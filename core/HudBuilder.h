#pragma once
// The heads-up display: balances, level and menus, the day's objectives and the notices.
namespace startup {
struct SceneContext;
}

namespace core {

class HudBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace core
