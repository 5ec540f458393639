#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;

struct StayCounter : Component {
    long stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

// A busy delivery area: 100 boxes of goods on the floor among 40 static shelves, 30 trigger
// volumes (shelf zones, doors, the cart) that boxes sit in, settled for a few seconds.
struct Store {
    Engine engine;
    PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>();
    std::vector<Rigidbody*> bodies;
    std::vector<StayCounter*> counters;

    Store() {
        engine.time.fixedDeltaTime = kStep;
        GameObject& floor = engine.CreateObject("Floor");
        floor.localPosition = {0, -0.5f, 0};
        floor.AddComponent<BoxCollider>(Vector3{}, Vector3{60, 1, 60});
        for (int i = 0; i < 40; ++i) {
            GameObject& shelf = engine.CreateObject("Shelf" + std::to_string(i));
            shelf.localPosition = {-20.0f + static_cast<float>(i % 10) * 4.0f, 1,
                                   12.0f + static_cast<float>(i / 10) * 3};
            shelf.layer = 8;
            shelf.AddComponent<BoxCollider>(Vector3{}, Vector3{3, 2, 0.6f});
        }
        for (int i = 0; i < 100; ++i) {
            GameObject& box = engine.CreateObject("Box" + std::to_string(i));
            box.localPosition = {-9.0f + static_cast<float>(i % 10) * 2.0f, 0.3f,
                                 -9.0f + static_cast<float>(i / 10) * 2.0f};
            box.layer = 13;
            box.AddComponent<BoxCollider>(Vector3{}, Vector3{0.6f, 0.6f, 0.6f});
            bodies.push_back(&box.AddComponent<Rigidbody>());
        }
        for (int i = 0; i < 30; ++i) {
            GameObject& zone = engine.CreateObject("Zone" + std::to_string(i));
            zone.localPosition = {-9.0f + static_cast<float>(i % 6) * 3.6f, 0.5f,
                                  -9.0f + static_cast<float>(i / 6) * 4.0f};
            auto& volume = zone.AddComponent<BoxCollider>(Vector3{}, Vector3{2.5f, 1, 2.5f});
            volume.isTrigger = true;
            counters.push_back(&zone.AddComponent<StayCounter>());
        }
        for (int i = 0; i < 300; ++i) engine.Frame(kStep);
    }

    // 200 aim and touch rays across the floor towards the shelves.
    int CastRays() const {
        const LayerMask aim = LayerMask::Of(8) | LayerMask::Of(13);
        int hits = 0;
        for (int r = 0; r < 200; ++r) {
            float t = static_cast<float>(r);
            RaycastHit hit;
            Vector3 origin{-10.0f + std::fmod(t * 0.37f, 20.0f), 1.6f, -12.0f};
            Vector3 direction{std::sin(t) * 0.3f, -0.15f, 1};
            if (physics.Raycast(origin, direction, 30, aim, hit)) ++hits;
        }
        return hits;
    }
};

// One physics step plus 200 rays. Arg 0: the boxes have settled and sleep, as most do most of
// the time. Arg 1: every box is kept awake, as in a store where everything was just knocked over.
void BM_PhysicsStep(benchmark::State& state) {
    Log::SetConsole(false);
    const bool keepAwake = state.range(0) != 0;
    Store store;
    long hits = 0;
    long staysBefore = 0;
    for (StayCounter* c : store.counters) staysBefore += c->stays;
    for (auto _ : state) {
        if (keepAwake)
            for (Rigidbody* rb : store.bodies) rb->WakeUp();
        store.physics.FixedStep(kStep);
        hits += store.CastRays();
    }
    long stays = -staysBefore;
    for (StayCounter* c : store.counters) stays += c->stays;
    int sleeping = 0;
    for (Rigidbody* rb : store.bodies) sleeping += rb->IsSleeping() ? 1 : 0;
    const auto steps = static_cast<double>(state.iterations());
    state.counters["rayHitsPerStep"] = static_cast<double>(hits) / steps;
    state.counters["triggerPairs"] = static_cast<double>(store.physics.TriggerPairCount());
    state.counters["staysPerStep"] = static_cast<double>(stays) / steps;
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The two halves alone, to see where the time of a step goes.
void BM_PhysicsStepWithoutRays(benchmark::State& state) {
    Log::SetConsole(false);
    Store store;
    for (auto _ : state) {
        if (state.range(0) != 0)
            for (Rigidbody* rb : store.bodies) rb->WakeUp();
        store.physics.FixedStep(kStep);
    }
}
BENCHMARK(BM_PhysicsStepWithoutRays)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredRays(benchmark::State& state) {
    Log::SetConsole(false);
    Store store;
    for (auto _ : state) benchmark::DoNotOptimize(store.CastRays());
}
BENCHMARK(BM_TwoHundredRays)->Unit(benchmark::kMicrosecond);

}  // namespace
