#pragma once
// A small store for shelf tests: a fresh engine, settings store and data folder per test, a
// game manager holding a tiny catalogue, and shelf rows built the way a store builds them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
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

class ShopfloorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsole(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("toystore-shelf-") + std::to_string(getpid()) + "-" +
                           info->test_suite_name() + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        data_ = root_ / "data";
        ASSERT_TRUE(platform::DataFolder::SetPath(data_));
        Boot();
    }
    void TearDown() override {
        Shutdown();
        fs::remove_all(root_);
        platform::Log::SetConsole(true);
    }

    // A run of the game: engine, settings store, game manager with the catalogue, currency.
    void Boot() {
        prefs_ = platform::Prefs::Open(platform::DataFolder::PrefsFile());
        platform::Prefs::SetCurrent(prefs_.get());
        engine_ = std::make_unique<platform::Engine>();
        engine_->time.fixedDeltaTime = 1.0f / 30.0f;
        engine_->AddSystem<platform::UiSystem>();
        engine_->RegisterTemplate(kUnitTemplate,
                                  [](GameObject& root) { root.AddComponent<shopfloor::ItemDetail>(); });
        GameObject& managers = engine_->CreateObject("Managers");
        game_ = &managers.AddComponent<core::GameManager>();
        game_->itemData = Catalogue();
        currency_ = &managers.AddComponent<core::CurrencyManager>();
        store_ = &engine_->CreateObject("Store");
        canvas_ = &platform::UiFactory::Canvas(*engine_, "HUD");
    }
    // The app quits: everything is destroyed and the settings store closes.
    void Shutdown() {
        if (engine_) engine_->Quit();
        engine_.reset();
        platform::Prefs::SetCurrent(nullptr);
        prefs_.reset();
    }
    void Restart() {
        Shutdown();
        Boot();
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
    std::unique_ptr<platform::Prefs> prefs_;
    std::unique_ptr<platform::Engine> engine_;
    core::GameManager* game_ = nullptr;
    core::CurrencyManager* currency_ = nullptr;
    GameObject* store_ = nullptr;
    GameObject* canvas_ = nullptr;
};

}  // namespace shelftest
