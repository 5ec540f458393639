#pragma once
// Steps every switched-on Animator and LegacyAnimation once per frame, after the components'
// Update (so parameters set in Update show in the same frame), in the order they switched on.
// Components sign themselves on and off as they are enabled and disabled.
//
// Add it once at start-up, before the scene is built: engine.AddSystem<AnimationSystem>().
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Ref.h"

namespace platform {

class Animator;
class Engine;
class LegacyAnimation;

class AnimationSystem : public EngineSystem {
public:
    // The system of the engine; logs an error when none was added (a set-up mistake).
    static AnimationSystem* Find(const Engine& engine);

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(LegacyAnimation& animation);
    void Unregister(LegacyAnimation& animation);
    size_t Count() const;

    void Update(float dt) override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<LegacyAnimation>> legacy_;
};

}  // namespace platform
