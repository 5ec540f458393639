/*
 * Owns the running tweens and steps them once per frame. Add puts each new core on pending_,
 * BeginFrame moves those still active to active_, and Update steps only active_, so BeginFrame has
 * to run before a new tween can move. Handles hold weak pointers, which leaves the cores' lifetime
 * to these lists. A plain kill only marks its core, and the erase passes in BeginFrame and Step
 * drop it later, so queries must test Active rather than trust the list sizes.
 */
#include "platform/TweenSystem.h"

#include <cmath>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

// Returns null after logging, so callers have to test the result before they start a tween.
TweenSystem* TweenSystem::Find(const Engine& engine) {
    TweenSystem* system = engine.GetSystem<TweenSystem>();
    if (!system) {
        Log::Error("No tween system is running; tweens are skipped");
    }
    return system;
}

float TweenSystem::CheckedDuration(float duration) {
    // Zero passes without a warning, while a negative, infinite or NaN duration is logged and
    // becomes 0: -0.5 gives 0.
    if (std::isfinite(duration) && duration >= 0) return duration;
    Log::Warning("Tween duration {} is not a time; the tween jumps to its end", duration);
    return 0;
}

Tween TweenSystem::Add(std::shared_ptr<Tween::Core> core) {
    // The handle is made before the move below, which leaves core empty.
    Tween handle{std::weak_ptr<Tween::Core>(core)};
    pending_.push_back(std::move(core));
    return handle;
}

Tween TweenSystem::Float(float from, float to, float duration, std::function<void(float)> setter) {
    if (!setter) {
        Log::Warning("Float tween without a setter skipped");
        return {};
    }
    // The getter returns the captured number, so the start is fixed at the call. No target is
    // bound here: whatever the setter refers to must outlive the tween, or the caller adds
    // SetTarget.
    return To([from] { return from; }, std::move(setter), to, duration);
}

Tween TweenSystem::MoveLocal(GameObject& object, Vector3 localEnd, float duration) {
    // The stored lambdas keep this raw pointer. This To overload also binds the object as target,
    // and Step tests Active before it advances a core, so a destroyed object ends the tween first.
    GameObject* o = &object;
    return To(
        object, [o] { return o->localPosition; }, [o](Vector3 v) { o->localPosition = v; }, localEnd,
        duration);
}

Tween TweenSystem::Move(GameObject& object, Vector3 worldEnd, float duration) {
    GameObject* o = &object;
    return To(
        object, [o] { return o->Position(); }, [o](Vector3 v) { o->SetPosition(v); }, worldEnd, duration);
}

Tween TweenSystem::Scale(GameObject& object, Vector3 end, float duration) {
    GameObject* o = &object;
    return To(
        object, [o] { return o->localScale; }, [o](Vector3 v) { o->localScale = v; }, end, duration);
}

Tween TweenSystem::Scale(GameObject& object, float uniformEnd, float duration) {
    // The end is an absolute scale, not a factor on the current one: 2 ends at {2, 2, 2}.
    return Scale(object, Vector3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

Tween TweenSystem::RotateLocal(GameObject& object, Quaternion localEnd, float duration) {
    GameObject* o = &object;
    return To(
        object, [o] { return o->localRotation; }, [o](Quaternion q) { o->localRotation = q; }, localEnd,
        duration);
}

Tween TweenSystem::Rotate(GameObject& object, Quaternion worldEnd, float duration) {
    GameObject* o = &object;
    return To(
        object, [o] { return o->Rotation(); }, [o](Quaternion q) { o->SetRotation(q); }, worldEnd, duration);
}

// Matches by address in both lists, so a tween made this frame is ended too. Unbound tweens have a
// null targetId and match no target.
int TweenSystem::KillTarget(const void* id, bool complete) {
    int ended = 0;
    // Copies: a completion call may start or kill other tweens.
    std::vector<std::shared_ptr<Tween::Core>> matches;
    for (auto* list : {&active_, &pending_})
        for (auto& c : *list)
            if (c->targetId == id && c->Active()) matches.push_back(c);
    for (auto& c : matches) {
        // An earlier completion call may have ended this one already. If the first of two matches
        // kills the second, the result is 1.
        if (!c->Active()) continue;
        if (complete) {
            c->Complete();
        } else {
            c->killed = true;
        }
        ++ended;
    }
    return ended;
}

int TweenSystem::Kill(const GameObject& target, bool complete) {
    return KillTarget(&target, complete);
}

int TweenSystem::Kill(const Component& target, bool complete) {
    return KillTarget(&target, complete);
}

void TweenSystem::KillAll(bool complete) {
    // The snapshot is taken before any completion call runs, so tweens started by those calls are
    // not in it and keep going.
    std::vector<std::shared_ptr<Tween::Core>> all = active_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (auto& c : all) {
        if (complete) {
            c->Complete();
        } else {
            c->killed = true;
        }
    }
}

bool TweenSystem::Tweening(const void* id) const {
    for (auto* list : {&active_, &pending_})
        for (auto& c : *list)
            if (c->targetId == id && c->Active()) return true;
    return false;
}

bool TweenSystem::IsTweening(const GameObject& target) const {
    return Tweening(&target);
}

bool TweenSystem::IsTweening(const Component& target) const {
    return Tweening(&target);
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& c : *list) n += c->Active() ? 1 : 0;
    return n;
}

void TweenSystem::BeginFrame() {
    // Drops tweens killed or orphaned since the last Step.
    std::erase_if(active_, [](const std::shared_ptr<Tween::Core>& c) { return !c->Active(); });
    for (auto& c : pending_)
        if (c->Active()) active_.push_back(std::move(c));
    // The loop left moved-from null pointers behind, which the next walk over pending_ would
    // dereference.
    pending_.clear();
}

void TweenSystem::Update(float dt) {
    Step(dt, Time::UnscaledDeltaTime());
}

void TweenSystem::Step(float deltaTime, float unscaledDeltaTime) {
    // New tweens go to pending_, so this list keeps its size while callbacks run.
    for (size_t i = 0; i < active_.size(); ++i) {
        // A reference of its own keeps the core alive for the whole of its step, callbacks
        // included.
        std::shared_ptr<Tween::Core> c = active_[i];
        // Tested at each turn, because a callback earlier in this loop may have killed this tween
        // or destroyed its target.
        if (c->Active()) c->Advance(c->unscaled ? unscaledDeltaTime : deltaTime);
    }
    std::erase_if(active_, [](const std::shared_ptr<Tween::Core>& c) { return !c->Active(); });
}

}  // namespace platform
