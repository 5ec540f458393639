/*
 * Maps event names to handlers on one object and runs them when Send is called. On builds an
 * entry, Add stores it, and Dispatch runs the matching entries of one receiver list. A bound entry
 * holds a weak token of its owner and stops running once the owner is gone; the entry itself stays
 * until an Off or a later Add removes it.
 */
#include "platform/AnimationEvents.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

AnimationEvents& AnimationEvents::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<AnimationEvents>()) return *existing;
    return object.AddComponent<AnimationEvents>();
}

int AnimationEvents::Send(const GameObject& object, std::string_view name) {
    int ran = 0;
    for (AnimationEvents* receivers : object.GetComponents<AnimationEvents>())
        ran += receivers->Dispatch(name);
    return ran;
}

void AnimationEvents::Add(Entry entry) {
    if (!entry.fn) {
        Log::Warning("Animation event '{}' registered without a handler; ignored", entry.name);
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.Alive(); });
    entry.id = nextId_++;
    entries_.push_back(std::move(entry));
}

void AnimationEvents::On(std::string name, const Component& owner, Handler fn) {
    Add(Entry{0, std::move(name), true, owner.Token(), &owner, std::move(fn)});
}

void AnimationEvents::On(std::string name, Handler fn) {
    Add(Entry{0, std::move(name), false, {}, nullptr, std::move(fn)});
}

void AnimationEvents::Off(std::string_view name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
}

void AnimationEvents::Off(const Component& owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.bound && e.owner == &owner; });
}

bool AnimationEvents::Has(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name && e.Alive()) return true;
    return false;
}

int AnimationEvents::Dispatch(std::string_view name) {
    // Ids first: a handler may register or remove handlers, and removed ones must not run.
    std::vector<uint64_t> ids;
    for (const Entry& e : entries_)
        if (e.name == name && e.Alive()) ids.push_back(e.id);
    int ran = 0;
    for (uint64_t id : ids) {
        // Each id is looked up again and its handler copied, because the call may change entries_.
        // If A, B and C are due and A removes B and adds D, then A and C run and the result is 2.
        Handler fn;
        for (const Entry& e : entries_)
            if (e.id == id && e.Alive()) fn = e.fn;
        if (!fn) continue;
        fn();
        ++ran;
    }
    return ran;
}

}  // namespace platform
