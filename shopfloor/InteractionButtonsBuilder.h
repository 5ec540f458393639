#pragma once
// The interaction controller with the controls it shows: the aim's buttons, the box buttons, the warnings,
// the box details, and its links to the store and the player.
namespace startup {
struct SceneContext;
}

namespace shopfloor {

class InteractionButtonsBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace shopfloor
