/*
 * Holds references to the animators and legacy animations that have signed on, and advances them
 * in Update, animators first. Register and Unregister edit the lists and drop references that have
 * gone null. Each walk runs over a copy, so event handlers may call both during a step.
 */
#include "platform/AnimationSystem.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/LegacyAnimation.h"
#include "platform/Log.h"

namespace platform {

AnimationSystem* AnimationSystem::Find(const Engine& engine) {
    AnimationSystem* system = engine.GetSystem<AnimationSystem>();
    if (!system) {
        Log::Error("No animation system is running; animations stand still");
    }
    return system;
}

namespace {
template <typename T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    // An item already listed keeps its place and is not stepped twice.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <typename T>
void Remove(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r == &item; });
}

// Copies: an event handler may switch animations on or off while the list is walked.
template <typename T>
void StepAll(std::vector<Ref<T>> list, float dt) {
    const float unscaled = Time::UnscaledDeltaTime();
    for (const Ref<T>& r : list) {
        T* item = r.Get();
        // An item switched off earlier in this walk is still in the copy, so its state is checked
        // here.
        if (item && item->IsActiveAndEnabled()) item->Advance(item->unscaledTime ? unscaled : dt);
    }
}
}  // namespace

void AnimationSystem::Register(Animator& animator) {
    AddOnce(animators_, animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    Remove(animators_, animator);
}

void AnimationSystem::Register(LegacyAnimation& animation) {
    AddOnce(legacy_, animation);
}

void AnimationSystem::Unregister(LegacyAnimation& animation) {
    Remove(legacy_, animation);
}

size_t AnimationSystem::Count() const {
    size_t n = 0;
    for (auto& r : animators_) n += r ? 1 : 0;
    for (auto& r : legacy_) n += r ? 1 : 0;
    return n;
}

void AnimationSystem::Update(float dt) {
    StepAll(animators_, dt);
    // This copy is taken after the animators have run, so a legacy animation registered by one of
    // their handlers is stepped in the same frame; a newly registered Animator waits for the next.
    StepAll(legacy_, dt);
}

}  // namespace platform
