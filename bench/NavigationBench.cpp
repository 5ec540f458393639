// Navigation costs: a frame of crowd steering for a busy shop, and baking a large shop floor.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshSource.h"

using namespace platform;

namespace {

// Builds one synthetic shop from box-shaped navigation sources and measures two things on it:
// steering 30 walking agents for a frame, and baking the mesh. BuildShop only creates the objects;
// nothing can be sampled or walked on until NavMesh::Bake has read them, so the crowd benchmark
// bakes once before its timing while the other bakes in every iteration.
constexpr float kWidth = 40, kDepth = 30;

void AddBox(Engine& engine, NavMeshSourceKind kind, Vector3 center, Vector3 size) {
    GameObject& o = engine.CreateObject(kind == NavMeshSourceKind::Walkable ? "Floor" : "Fixture");
    o.localPosition = center;
    o.AddComponent<NavMeshSource>(kind, size);
}

// A 40 x 30 m shop: outer walls, 46 shelves in rows with aisles between them, and counters.
void BuildShop(Engine& engine) {
    // The slab is 0.2 thick and centred at -0.1, which puts its top at height 0, where RandomSpot
    // picks its points.
    AddBox(engine, NavMeshSourceKind::Walkable, {0, -0.1f, 0}, {kWidth, 0.2f, kDepth});
    AddBox(engine, NavMeshSourceKind::Obstacle, {0, 1.5f, kDepth / 2}, {kWidth, 3, 0.3f});
    AddBox(engine, NavMeshSourceKind::Obstacle, {0, 1.5f, -kDepth / 2}, {kWidth, 3, 0.3f});
    AddBox(engine, NavMeshSourceKind::Obstacle, {kWidth / 2, 1.5f, 0}, {0.3f, 3, kDepth});
    AddBox(engine, NavMeshSourceKind::Obstacle, {-kWidth / 2, 1.5f, 0}, {0.3f, 3, kDepth});
    int shelves = 0;
    // The cap of 44 leaves the fifth row one shelf short (4 x 9 + 8). With four walls and two
    // counters that makes 50 obstacles. Shelves 2.5 wide at a spacing of 4 leave gaps of 1.5.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9 && shelves < 44; ++col, ++shelves)
            AddBox(engine, NavMeshSourceKind::Obstacle,
                   {-16.0f + 4.0f * static_cast<float>(col), 1, -10.0f + 5.0f * row}, {2.5f, 2, 0.8f});
    AddBox(engine, NavMeshSourceKind::Obstacle, {12, 0.5f, 11}, {4, 1, 1});   // checkout counter
    AddBox(engine, NavMeshSourceKind::Obstacle, {-12, 0.5f, 11}, {2, 1, 2});  // laptop table
}

// Stays 1 m inside the floor's edges, clear of the walls, but may land inside a shelf, so callers
// must be ready to draw again.
Vector3 RandomSpot(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-kWidth / 2 + 1, kWidth / 2 - 1),
        z(-kDepth / 2 + 1, kDepth / 2 - 1);
    return {x(rng), 0, z(rng)};
}

void BM_CrowdUpdate30Agents(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    NavMesh& nav = engine.AddSystem<NavMesh>();
    BuildShop(engine);
    if (!nav.Bake()) {
        state.SkipWithError("bake failed");
        return;
    }
    // A fixed seed repeats the same draws from run to run, which keeps results comparable.
    std::mt19937 rng(7);
    std::vector<NavMeshAgent*> agents;
    while (agents.size() < 30) {
        NavMeshHit hit;
        if (!nav.SamplePosition(RandomSpot(rng), 1, hit)) continue;
        GameObject& o = engine.CreateObject("Shopper");
        o.localPosition = hit.position;
        NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
        // Speeds run from 1.2 to 2.1 in steps of 0.1 and then repeat: the agent added when 13
        // exist gets 1.5.
        a.speed = 1.2f + 0.1f * static_cast<float>(agents.size() % 10);
        a.stoppingDistance = 0.2f;
        agents.push_back(&a);
    }
    // Gives a new goal to agents that have no path or have arrived. The inner loop does its work
    // in its condition, and after 20 refused spots the agent waits for the next call.
    auto retarget = [&] {
        for (NavMeshAgent* a : agents)
            if (!a->HasPath() || (!a->PathPending() && a->RemainingDistance() <= a->stoppingDistance))
                for (int tries = 0; tries < 20 && !a->SetDestination(RandomSpot(rng)); ++tries) {
                }
    };
    retarget();
    for (int i = 0; i < 30; ++i) nav.Update(1.0f / 30.0f);  // paths planned, everyone walking
    for (auto _ : state) {
        // Inside the timing on purpose: choosing new goals is part of the measured frame.
        retarget();
        nav.Update(1.0f / 30.0f);
    }
    int walking = 0;  // a crowd that stood still would be cheap for the wrong reason
    for (NavMeshAgent* a : agents) walking += a->Velocity().Magnitude() > 0.3f ? 1 : 0;
    state.counters["agents"] = static_cast<double>(agents.size());
    state.counters["walking"] = walking;
    Log::SetConsole(true);
}
BENCHMARK(BM_CrowdUpdate30Agents)->Unit(benchmark::kMicrosecond);

void BM_BakeShop40x30With50Obstacles(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    NavMesh& nav = engine.AddSystem<NavMesh>();
    BuildShop(engine);
    // Less one for the floor, which is a source too.
    const size_t obstacles = engine.FindObjectsOfType<NavMeshSource>().size() - 1;
    for (auto _ : state) {
        if (!nav.Bake()) state.SkipWithError("bake failed");
    }
    state.counters["obstacles"] = static_cast<double>(obstacles);
    state.counters["polygons"] = nav.PolygonCount();
    Log::SetConsole(true);
}
BENCHMARK(BM_BakeShop40x30With50Obstacles)->Unit(benchmark::kMillisecond);

}  // namespace
