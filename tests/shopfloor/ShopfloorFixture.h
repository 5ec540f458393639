#pragma once
// A small store for shelf tests in the one test world: a game manager holding a tiny catalogue,
// and shelf rows built the way a store builds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/CurrencyBuilder.h"
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/GameManagerBuilder.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiFactory.h"
#include "platform/UiSystem.h"
#include "shopfloor/ItemDetail.h"
#include "shopfloor/SetPriceElement.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/ShelfFiles.h"
#include "shopfloor/ShelfRowBuilder.h"
#include "startup/GameCanvasesBuilder.h"
#include "startup/SceneContext.h"
#include "tests/support/GameWorld.h"

namespace shelftest {

namespace fs = std::filesystem;
using core::GridType;
using core::ItemRacktype;
using core::itemsName;
using platform::GameObject;

inline constexpr const char* kUnitTemplate = "TestUnit";

// Slots per layout on the test rows: small, so a row fills in a few placements.
inline constexpr int kPlushSlots = 3;
inline constexpr int kRackSlots = 2;

// The game's world with a scene of just the managers, the canvases and an empty store; the
// catalogue is a small one of the test's own.
class ShopfloorTest : public testworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        root_ = testFolder;
        data_ = dir;
        Boot();
    }

    // The builders of the test's scene; a test of more adds its own after these.
    virtual std::vector<startup::SceneBuilder> Builders() {
        return {{"canvases", startup::GameCanvasesBuilder::Build},
                {"currency", core::CurrencyBuilder::Build},
                {"game manager", core::GameManagerBuilder::Build},
                {"test store", BuildTestStore}};
    }
    // A run of the game: the harness, then the scene.
    void Boot() {
        Mount(Builders());
        engine_ = &engine();
        engine_->time.fixedDeltaTime = 1.0f / 30.0f;
        game_ = core::GameManager::Instance.Get();
        currency_ = core::CurrencyManager::Instance.Get();
        store_ = engine_->Find("Store");
        canvas_ = engine_->Find("HUD");
        ASSERT_TRUE(game_ && currency_ && store_ && canvas_);
    }
    // The app quits and starts again on the same data folder.
    void Restart() {
        Close();
        Boot();
    }

    // The test catalogue for the game manager, its units' template and the store's root.
    static void BuildTestStore(startup::SceneContext& scene) {
        if (core::GameManager* gm = scene.game.Get()) gm->itemData = Catalogue();
        scene.engine.RegisterTemplate(kUnitTemplate,
                                      [](GameObject& root) { root.AddComponent<shopfloor::ItemDetail>(); });
        scene.engine.CreateObject("Store");
    }

    static std::vector<core::ItemData> Catalogue() {
        std::vector<core::ItemData> items(core::kItemsNameCount);
        for (int i = 0; i < core::kItemsNameCount; ++i) {
            core::ItemData& item = items[static_cast<size_t>(i)];
            item.itemName = static_cast<itemsName>(i);
            item.itemRackType = ItemRacktype::Rack;
            item.gridype = GridType::Grid20;
            item.cost = 1;
            item.marketPrice = 2;
            item.price = 1.5f;
            item.maxValue = 6;
            item.itemPrefab = kUnitTemplate;
        }
        // Soft toys stand on plush shelves in the 4x3 layout.
        for (itemsName plush : {itemsName::Teddy_Bears, itemsName::Beanie_Babies}) {
            core::ItemData& item = items[static_cast<size_t>(plush)];
            item.itemRackType = ItemRacktype::Plush;
            item.gridype = GridType::Grid1_4x3;
        }
        core::ItemData& teddy = items[static_cast<size_t>(itemsName::Teddy_Bears)];
        teddy.cost = 1.5f;
        teddy.marketPrice = 2.5f;
        teddy.price = 2.25f;
        teddy.maxValue = 5;
        teddy.ItemImage = "teddy_icon";
        return items;
    }
    core::ItemData& Item(itemsName name) { return game_->itemData[static_cast<size_t>(name)]; }

    shopfloor::ShelfDetails& Shelf(ItemRacktype kind = ItemRacktype::Plush, int rack = 5, int row = 1,
                                   bool withPanel = true) {
        shopfloor::ShelfRowSettings s;
        s.name = "Shelf" + std::to_string(rack) + "_" + std::to_string(row);
        s.rackType = kind;
        s.rackUniqueId = rack;
        s.totalShelfs = 4;
        s.shelfsNo = row;
        s.layouts.push_back(shopfloor::ShelfRowBuilder::DefaultLayout(GridType::Grid1_4x3));
        s.layouts.back().slots.resize(kPlushSlots);
        s.layouts.push_back(shopfloor::ShelfRowBuilder::DefaultLayout(GridType::Grid20));
        s.layouts.back().slots.resize(kRackSlots);
        s.panelCanvas = withPanel ? canvas_ : nullptr;
        return shopfloor::ShelfRowBuilder::Build(*store_, s);
    }
    // A unit as a box holds it.
    GameObject& Unit(itemsName product) {
        GameObject* unit = engine_->Instantiate(kUnitTemplate, store_);
        unit->GetComponent<shopfloor::ItemDetail>()->ItemData = &Item(product);
        return *unit;
    }
    void Frame() { engine_->Frame(1.0f / 30.0f); }
    void RunFor(double seconds) { engine_->RunFor(seconds, 1.0f / 30.0f); }

    std::string StoredPath(const shopfloor::ShelfDetails& shelf) const {
        return platform::Prefs::Current().GetString(shelf.myUniqueId);
    }
    static std::string Read(const fs::path& file) {
        return platform::Files::ReadAllText(file).value_or("<none>");
    }

    fs::path root_, data_;
    platform::Engine* engine_ = nullptr;
    core::GameManager* game_ = nullptr;
    core::CurrencyManager* currency_ = nullptr;
    GameObject* store_ = nullptr;
    GameObject* canvas_ = nullptr;
};

}  // namespace shelftest
