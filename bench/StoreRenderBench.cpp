// Frames per second of the game's own store at 1280 x 720, drawn offscreen (Mesa's software
// renderer in the sandbox): the game scene started as a player starts it, every shelf row
// filled to capacity with goods of its kind, the starter boxes on the delivery table, twenty
// shoppers strolling in the aisles (the customer pool is twenty; the customers' own code comes
// later, so figures stand in for them), the High preset with the store's shadows and
// multisampling, seen from the player's start at the entrance. Each iteration is one whole
// frame: the game's frame, the scene, the interface, and the wait for the GL to finish. items_per_second is
// the frame rate.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/OffscreenGl.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/UiSystem.h"
#include "runner/Harness.h"
#include "shopfloor/ShelfDetails.h"
#include "startup/GameScenes.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kShoppers = 20;

// Every row of the store full of a product of its fixture kind, a different one per row.
int StockEveryShelf(Engine& engine) {
    core::GameManager* game = core::GameManager::Instance.Get();
    if (!game) return 0;
    int units = 0, next = 0;
    for (shopfloor::ShelfDetails* shelf : engine.FindObjectsOfType<shopfloor::ShelfDetails>()) {
        core::ItemData* product = nullptr;
        for (size_t tried = 0; tried < game->itemData.size() && !product; ++tried) {
            core::ItemData& candidate = game->itemData[static_cast<size_t>(next++) % game->itemData.size()];
            if (!candidate.iscartItem && candidate.itemRackType == shelf->itemRackType) product = &candidate;
        }
        if (!product) continue;
        const int capacity = shelf->Capacity(*product) - shelf->OccupiedSlots();
        for (int i = 0; i < capacity; ++i) {
            GameObject* unit = engine.Instantiate(product->itemPrefab);
            if (!unit) break;
            if (shelf->PlaceUnit(*unit, *product).refusal != shopfloor::ShelfRefusal::None) {
                engine.Destroy(unit);
                break;
            }
            // Straight into its slot, without the flight a placed unit makes.
            unit->localPosition = Vector3::Zero();
            unit->localRotation = Quaternion::Identity();
            ++units;
        }
    }
    return units;
}

std::vector<GameObject*> AddShoppers(Engine& engine) {
    std::vector<GameObject*> shoppers;
    const Color clothes[4] = {
        {0.8f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.8f, 1}, {0.4f, 0.7f, 0.4f, 1}, {0.9f, 0.7f, 0.3f, 1}};
    auto skin = Material::Create("Skin", Color{0.9f, 0.72f, 0.6f, 1});
    for (int i = 0; i < kShoppers; ++i) {
        GameObject& body = engine.CreateObject("Shopper" + std::to_string(i));
        body.localPosition = {-6.0f + 0.6f * static_cast<float>(i), 0.8f,
                              -1.5f + static_cast<float>(i % 4) * 1.6f};
        body.localScale = {0.5f, 0.8f, 0.5f};
        body.AddComponent<MeshRenderer>(PrimitiveType::Capsule, Material::Create("Clothes", clothes[i % 4]));
        GameObject& head = engine.CreateObject("Head", &body);
        head.localPosition = {0, 1.2f, 0};
        head.localScale = {0.6f, 0.35f, 0.6f};
        head.AddComponent<MeshRenderer>(PrimitiveType::Sphere, skin);
        shoppers.push_back(&body);
    }
    return shoppers;
}

// Shoppers stroll along the aisles, so their shadows move every frame as a crowd's would.
void Stroll(const std::vector<GameObject*>& shoppers, int frame) {
    for (size_t i = 0; i < shoppers.size(); ++i) {
        const float phase = static_cast<float>(frame) * 0.03f + static_cast<float>(i);
        shoppers[i]->localPosition.x = -6.0f + 0.6f * static_cast<float>(i) + 0.8f * std::sin(phase);
    }
}

void BM_RenderStockedStore(benchmark::State& state) {
    bench::OffscreenGl* context = bench::CurrentOffscreenGl(state, kWidth, kHeight);
    if (!context) return;
    bench::OffscreenGl& gl = *context;
    const auto dir =
        std::filesystem::temp_directory_path() / ("toystore-bench-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    runner::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    int units = 0;
    {
        runner::Harness harness(options);
        Engine& engine = harness.engine();
        startup::RegisterGameScenes(engine);
        engine.LoadScene("level0");
        // Past the loading panel and the managers' start-up.
        harness.StepFor(6);
        units = StockEveryShelf(engine);
        const std::vector<GameObject*> shoppers = AddShoppers(engine);
        RenderSettings& rs = RenderSettings::Of(engine);
        rs.SetScreenSize({kWidth, kHeight});
        // range(0): the quality preset; range(1): its multisampling (-1), or that many samples;
        // range(2): the player's shadow setting.
        rs.SetQualityLevel(static_cast<int>(state.range(0)));
        if (state.range(1) >= 0) rs.antiAliasing = static_cast<int>(state.range(1));
        rs.shadowsWanted = state.range(2) != 0;
        harness.Step();
        int frame = 0;
        for (auto _ : state) {
            Stroll(shoppers, ++frame);
            harness.Step();
            gl.renderer->Render(engine, kWidth, kHeight);
            gl.ui->Render(engine.GetSystem<UiSystem>(), kWidth, kHeight, options.frameTime,
                          gl.renderer.get());
            gl.win->Finish();
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["drawn"] = gl.renderer->LastFrame().drawn;
        state.counters["batches"] = gl.renderer->LastFrame().batches;
        state.counters["units"] = units;
    }
    std::filesystem::remove_all(dir);
    Log::SetConsole(true);
}

BENCHMARK(BM_RenderStockedStore)
    ->ArgNames({"quality", "msaa", "shadows"})
    ->Args({2, -1, 1})
    ->Args({2, 2, 1})
    ->Args({2, 0, 1})
    ->Args({2, 0, 0})
    ->Args({1, -1, 1})
    ->Args({0, -1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace
