// What the aim costs in one physics step, in a store of 40 shelf rows and 20
// boxes: the ray, the dispatch by tag, the buttons and every outline of the
// shop set for the step. The player carries an open box and looks at a matching
// shelf (the busiest handler) or, with empty hands, at a box.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Outline.h"
#include "platform/PhysicsWorld.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/TweenSystem.h"
#include "platform/UiFactory.h"
#include "platform/UiSystem.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/ShelfRowBuilder.h"

namespace fs = std::filesystem;
using platform::GameObject;
using platform::Vector3;

namespace {

// Times LevelManager::FixedUpdate alone, called directly on a store built by hand. Both benchmarks
// go through RunAim, whose flag picks the scene: a held open box facing a shelf row, or empty
// hands facing a box. RunAim sets up a private data folder and settings store, then the engine,
// catalogue, shelves, boxes and interface, runs two frames, and checks once that the aim meets its
// target before the timed loop starts. Teardown goes in the reverse order, with the folder deleted
// last.
constexpr int kShelves = 40;
constexpr int kBoxes = 20;
constexpr int kLayer = 8;

void RunAim(benchmark::State& state, bool carrying) {
    platform::Log::SetConsole(false);
    const char* base = std::getenv("TOYSTORE_BENCH_DIR");
    // An unset or empty variable falls back to the system's temporary folder. The process id in
    // the name keeps two runs at the same time out of each other's data.
    const fs::path folder =
        fs::path(base != nullptr && *base != '\0' ? base : fs::temp_directory_path().string()) /
        ("toystore-aim-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    // Must come before PrefsFile() is asked for its path below.
    platform::DataFolder::SetPath(folder);
    {
        // Declared before the engine, so it is destroyed after it and outlives the components that
        // may use the settings.
        platform::Prefs prefs(platform::DataFolder::PrefsFile());
        platform::Prefs::SetCurrent(&prefs);
        platform::Engine engine;
        engine.AddSystem<platform::PhysicsWorld>();
        engine.AddSystem<platform::UiSystem>();
        engine.AddSystem<platform::TweenSystem>();
        auto& game = engine.CreateObject("Managers").AddComponent<core::GameManager>();
        // Sized once, before anything points into it: the held goods later keep the address of
        // element 0, which another resize could invalidate.
        game.itemData.resize(core::kItemsNameCount);
        for (int i = 0; i < core::kItemsNameCount; ++i) {
            core::ItemData& item = game.itemData[static_cast<size_t>(i)];
            item.itemName = static_cast<core::itemsName>(i);
            // Every product gets the rack type of every shelf row, so the held product suits
            // whichever row the ray meets.
            item.itemRackType = core::ItemRacktype::Plush;
        }

        // Ten fixtures of four rows each, side by side 2 m ahead of the player.
        GameObject& store = engine.CreateObject("Store");
        std::vector<shopfloor::ShelfDetails*> shelves;
        for (int i = 0; i < kShelves; ++i) {
            shopfloor::ShelfRowSettings s;
            s.name = "Shelf" + std::to_string(i);
            s.rackType = core::ItemRacktype::Plush;
            // Four consecutive rows share a fixture. Row i = 9 gets rack id 2 and shelf number 2,
            // at x = 4 and height 0.4, which is the row the carrying player faces.
            s.rackUniqueId = i / 4;
            s.totalShelfs = 4;
            s.shelfsNo = i % 4 + 1;
            s.layer = kLayer;
            s.localPosition = {2.0f * static_cast<float>(i / 4), 0.4f * static_cast<float>(i % 4), 2};
            s.layouts.push_back(shopfloor::ShelfRowBuilder::DefaultLayout(core::GridType::Grid1));
            shelves.push_back(&shopfloor::ShelfRowBuilder::Build(store, s));
        }
        std::vector<GameObject*> boxes;
        for (int i = 0; i < kBoxes; ++i) {
            GameObject& box = engine.CreateObject("Box" + std::to_string(i), &store);
            box.tag = shopfloor::LevelManager::kTagBox;
            box.layer = kLayer;
            // Two lines of ten boxes behind the shelves. Boxes 3 and 13 both stand at x = 6, at z
            // = 4 and z = 5, so the empty-handed ray at x = 6 comes to box 3 first.
            box.localPosition = {2.0f * static_cast<float>(i % 10), 0.2f, 4.0f + static_cast<float>(i / 10)};
            box.AddComponent<platform::BoxCollider>(Vector3{0, 0, 0}, Vector3{0.6f, 0.4f, 0.4f});
            box.AddComponent<platform::Outline>().SetEnabled(false);
            box.AddComponent<shopfloor::InteractableObject>();
            boxes.push_back(&box);
        }

        GameObject& eye = engine.CreateObject("Camera");
        auto& camera = eye.AddComponent<platform::Camera>();
        GameObject& hud = platform::UiFactory::Canvas(engine, "Hud");
        auto& lm = engine.CreateObject("LevelManager").AddComponent<shopfloor::LevelManager>();
        lm.playerCamera = &camera;
        lm.layerMaskForPlayer =
            platform::LayerMask::Of(kLayer) | platform::LayerMask::Of(shopfloor::InteractableObject::kLayer);
        // Long enough for the nearer line of boxes, whose front faces are at z = 3.8 with the eye
        // at z = 0.
        lm.raycastDistance = 6;
        auto element = [&hud](const char* name) -> GameObject& {
            return platform::UiFactory::Panel(hud, name, {0, 0}, {10, 10}, platform::Color::White());
        };
        lm.crosshair = &element("Crosshair").AddComponent<platform::Image>();
        lm.greenOuter = &element("GreenOuter").AddComponent<platform::Image>();
        // The list holds the addresses of the members, so writing through field fills in the
        // LevelManager itself, with a separate panel for each.
        for (auto* field :
             {&lm.placeBtn, &lm.setPriceBtn, &lm.returnPlacementBtn, &lm.boxDetailsGUI, &lm.trashBtn,
              &lm.interactCheckoutbtn, &lm.interactWithLaptopBtn, &lm.shopOpenCloseBtn,
              &lm.handGestureToInteract, &lm.warningMsgPanel, &lm.closebtn, &lm.throwBtn})
            *field = &element("Button");
        // Has to follow the loop, which is what sets warningMsgPanel.
        lm.warningMsg = &lm.warningMsgPanel->AddComponent<platform::Text>();

        // The player's hands; carrying, they hold an open box of the first product.
        auto& hands = engine.CreateObject("Player").AddComponent<shopfloor::GrabItem>();
        if (carrying) {
            // The last box, number 19, lies at x = 18, well away from the line of aim.
            GameObject& held = *boxes.back();
            auto& goods = engine.CreateObject("Goods", &held).AddComponent<shopfloor::ObjectCountinBox>();
            goods.itemDataList = &game.itemData[0];
            held.GetComponent<shopfloor::InteractableObject>()->isopen = true;
            // With its collider off, the held box cannot be what the ray hits.
            held.GetComponent<platform::BoxCollider>()->SetEnabled(false);
            hands.itemInHand = &held;
        }

        // Carrying: the ray meets a shelf row; empty-handed: it passes between rows
        // to a box.
        eye.localPosition = carrying ? Vector3{4, 0.45f, 0} : Vector3{6, 0.2f, 0};
        // Run ahead of the timing, so that first-frame work of the new components is not measured.
        engine.Frame(1.0f / 50.0f);
        engine.Frame(1.0f / 50.0f);
        lm.FixedUpdate();
        const bool aimed = carrying ? lm.SelectedShelfDetails.Get() != nullptr : lm.rayTrigWithBox;
        // Without this check a ray that hit nothing would still give a figure, and a misleadingly
        // low one. After SkipWithError the loop below runs no iterations, but the cleanup still
        // happens.
        if (!aimed) state.SkipWithError("the aim does not meet its target");
        for (auto _ : state) {
            lm.FixedUpdate();
            benchmark::DoNotOptimize(lm.rayTrigWithBox);
        }
        // Quit comes while the settings store is still current. The global pointer is then cleared
        // before the local store it names goes out of scope.
        engine.Quit();
        platform::Prefs::SetCurrent(nullptr);
    }
    fs::remove_all(folder);
}

void BM_AimAtShelfCarryingBox(benchmark::State& state) {
    RunAim(state, true);
}
void BM_AimAtBoxEmptyHands(benchmark::State& state) {
    RunAim(state, false);
}
BENCHMARK(BM_AimAtShelfCarryingBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AimAtBoxEmptyHands)->Unit(benchmark::kMicrosecond);

}  // namespace
