// After each step: which trigger pairs began, went on or ended and which solid pairs first
// touched, and the calls that tell both sides.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/PhysicsWorldImpl.h"

namespace platform {

namespace {

constexpr float kContactSlop = 0.001f;  // solid shapes closer than this touch

}  // namespace

// Reduces Bullet's contact manifolds to two sorted lists of unique keys; a trigger on either side
// puts the pair in the trigger list. Dispatch merges one and binary-searches the other, so the
// order matters.
void PhysicsWorld::Impl::Gather() {
    touchingTriggers.clear();
    touchingSolids.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ProxyBase* a = ProxyOf(m->getBody0());
        const ProxyBase* b = ProxyOf(m->getBody1());
        if (!a || !b) continue;
        bool trigger = IsTrigger(a) || IsTrigger(b);
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            float d = pt.getDistance();
            // A trigger pair needs real penetration, a negative distance, while solids count up to
            // the slop: at 0.0005 two solids touch but a trigger pair does not.
            if (trigger ? d >= 0 : d > kContactSlop) continue;
            ColliderProxy* ca = ResolvePart(a, pt.m_index0);
            ColliderProxy* cb = ResolvePart(b, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // The points of one manifold mostly name the same pair: one entry will do.
            auto& list = trigger ? touchingTriggers : touchingSolids;
            const uint64_t key = PairKey(ca->serial, cb->serial);
            if (list.empty() || list.back() != key) list.push_back(key);
        }
    }
    for (auto* list : {&touchingTriggers, &touchingSolids}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
}

// Both serials must still resolve, because the lookups are dereferenced unchecked. The bodies are
// captured now, so a later detachment does not change who is told.
PhysicsWorld::Impl::Event PhysicsWorld::Impl::MakeEvent(EventKind kind, uint64_t key, size_t pair) const {
    Collider* a = BySerial(KeyLow(key))->collider;
    Collider* b = BySerial(KeyHigh(key))->collider;
    return {kind,
            key,
            pair,
            Ref<Collider>(a),
            Ref<Collider>(b),
            Ref<Rigidbody>(a->attached_),
            Ref<Rigidbody>(b->attached_)};
}

// Merges last step's pairs with the current ones by key, then makes the calls. With 5 and 9
// entered before and 9 and 12 touching now, 5 gives Exit, 9 Stay and 12 Enter. The merge is
// finished before the first callback runs.
void PhysicsWorld::Impl::Dispatch() {
    Gather();
    events.clear();
    std::vector<TriggerPair>& next = nextPairs;
    next.clear();
    next.reserve(touchingTriggers.size());
    const auto& prev = triggerPairs;
    const auto& now = touchingTriggers;
    size_t i = 0, j = 0;
    while (i < prev.size() || j < now.size()) {
        if (j == now.size() || (i < prev.size() && prev[i].key < now[j])) {
            // A pair whose enter call never went out owes no exit and vanishes silently.
            if (prev[i].entered) events.push_back(MakeEvent(EventKind::Exit, prev[i].key));
            ++i;
        } else if (i == prev.size() || now[j] < prev[i].key) {
            // next.size() is read before the push, so it is the index the pair will have once next
            // becomes triggerPairs.
            events.push_back(MakeEvent(EventKind::Enter, now[j], next.size()));
            next.push_back({now[j], false});
            ++j;
        } else {
            // A pair that was recorded but never entered gets another Enter rather than a Stay.
            events.push_back(
                MakeEvent(prev[i].entered ? EventKind::Stay : EventKind::Enter, now[j], next.size()));
            next.push_back({now[j], prev[i].entered});
            ++i;
            ++j;
        }
    }
    triggerPairs.swap(next);  // the old pairs' storage serves the next step
    // contactPairs still holds the previous step's solids, so a lasting contact is reported once;
    // solids that part produce no event.
    for (uint64_t key : touchingSolids)
        if (!std::binary_search(contactPairs.begin(), contactPairs.end(), key))
            events.push_back(MakeEvent(EventKind::Contact, key));
    contactPairs = touchingSolids;

    // Callbacks may switch colliders off or on; each call first checks its pair still holds.
    // Until a callback drops pairs, each one still stands where the merge put it.
    const uint64_t dropped = pairsDropped;
    auto pairOf = [this, dropped](const Event& e) {
        return pairsDropped == dropped ? &triggerPairs[e.pair] : FindPair(e.key);
    };
    auto pending = std::move(events);
    events.clear();
    for (const Event& e : pending) {
        switch (e.kind) {
            case EventKind::Exit:
                // The null holds switches off the pair check: the pair has already left
                // triggerPairs, so the exit must go out without it.
                Notify(e.a, e.bodyA, e.b, &Component::OnTriggerExit, nullptr);
                Notify(e.b, e.bodyB, e.a, &Component::OnTriggerExit, nullptr);
                break;
            case EventKind::Enter:
            case EventKind::Stay: {
                TriggerPair* state = pairOf(e);
                if (!state || !Alive(e.key)) break;
                // Set before the callbacks, so a pair dropped from inside one is already marked as
                // owed an exit. They may change triggerPairs, so holds looks the pair up afresh
                // instead of using state.
                state->entered = true;
                Callback callback =
                    e.kind == EventKind::Enter ? &Component::OnTriggerEnter : &Component::OnTriggerStay;
                auto holds = [this, &e, &pairOf] { return pairOf(e) && Alive(e.key); };
                Notify(e.a, e.bodyA, e.b, callback, holds);
                Notify(e.b, e.bodyB, e.a, callback, holds);
                break;
            }
            case EventKind::Contact: {
                auto holds = [this, key = e.key] { return Alive(key); };
                if (!holds()) break;
                Notify(e.a, e.bodyA, e.b, &Component::OnCollisionEnter, holds);
                Notify(e.b, e.bodyB, e.a, &Component::OnCollisionEnter, holds);
                break;
            }
        }
    }
    pending.clear();
    events = std::move(pending);  // keeps the capacity
}

// Relies on triggerPairs being sorted by key. The pointer is good only until the vector changes.
PhysicsWorld::Impl::TriggerPair* PhysicsWorld::Impl::FindPair(uint64_t key) {
    auto it = std::lower_bound(triggerPairs.begin(), triggerPairs.end(), key,
                               [](const TriggerPair& s, uint64_t k) { return s.key < k; });
    return it != triggerPairs.end() && it->key == key ? &*it : nullptr;
}

// Serials are never reused, so a non-null entry is the same collider the key was made from, not a
// newcomer.
bool PhysicsWorld::Impl::Alive(uint64_t key) const {
    return BySerial(KeyLow(key)) && BySerial(KeyHigh(key));
}

}  // namespace platform
