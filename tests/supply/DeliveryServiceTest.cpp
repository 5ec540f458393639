// The delivery character called for a rewarded video: what it brings for which shelf, how it
// stocks the shelf, and what becomes of goods the shelf will not take.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameManager.h"
#include "core/ItemData.h"
#include "customers/Shop_Items_Manger.h"
#include "day/DayLog.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/ShelfDetails.h"
#include "supply/DeleiveryBoy.h"
#include "supply/DeleviryManager.h"
#include "tests/rewards/AdsFixture.h"

namespace {

using core::ItemRacktype;
using shopfloor::ShelfDetails;
using supply::DeleiveryBoy;
using supply::DeleviryManager;

class DeliveryServiceTest : public rewardstest::AdsWorld {
protected:
    // A returning player at shop level 2 with the given licences, the ads loaded.
    void StartShop(int licences) {
        OpenWithAds();
        SeedReturningPlayer(100, 50, 2);
        Prefs().SetInt("LicenseCount", licences);
        Prefs().SetInt(DeleviryManager::kEnabledKey, 1);
        StartGameScene();
        CloseLanguagePanel();
        ASSERT_TRUE(StepUntil([&] { return Ads().PlacementOf(rewards::AdsManager::kRewarded).loadedOnce; }, 30));
        ASSERT_NE(DeleviryManager::instance.Get(), nullptr);
    }
    DeleviryManager& Manager() { return *DeleviryManager::instance; }
    DeleiveryBoy& Boy() { return *Manager().deleviryBoy; }

    // The shop's list of shelves cut down to the empty rows of one kind: the only rows the
    // service may choose from.
    std::vector<ShelfDetails*> OnlyRowsOf(ItemRacktype kind) {
        auto& list = customers::Shop_Items_Manger::Instance->shelfDetails;
        std::erase_if(list, [&](const auto& row) { return !row || row->itemRackType != kind || !row->IsEmpty(); });
        std::vector<ShelfDetails*> rows;
        for (const auto& row : list) rows.push_back(row.Get());
        return rows;
    }
    int UnitsInStore() { return day::DayLog::UnitsInStore(engine()); }
    int BoxesNamed(const std::string& name) {
        int n = 0;
        for (auto* box : engine().FindObjectsOfType<shopfloor::InteractableObject>(true))
            if (!box->gameObject().IsDestroyed() && box->gameObject().name == name) ++n;
        return n;
    }
};

// --- what it brings ---

struct KindCase {
    ItemRacktype kind;
    int licences;
    bool fits;
};

class DeliveryShelfKindTest : public DeliveryServiceTest, public ::testing::WithParamInterface<KindCase> {};

// The first five products (no licence) hold nothing for a glass display or a semi-rack; the
// first licence adds both. Asking never hangs: the service offers a video only when it can bring
// something, and says so before any video otherwise.
TEST_P(DeliveryShelfKindTest, BringsALicensedProductTheShelfTakesOrSaysSoBeforeTheVideo) {
    const KindCase c = GetParam();
    StartShop(c.licences);
    ASSERT_FALSE(OnlyRowsOf(c.kind).empty());
    Manager().watchVideoDeleviryBoy();
    Step();
    if (!c.fits) {
        EXPECT_TRUE(Shown("DeliveryNotice"));
        EXPECT_EQ(TextOf("DeliveryNotice"), DeleviryManager::kNothingFits);
        EXPECT_FALSE(UntilShowing(1)) << "a video was offered for a delivery that brings nothing";
        EXPECT_FALSE(Boy().Out());
        StepFor(DeleviryManager::kNoticeSeconds + 0.1);
        EXPECT_FALSE(Shown("DeliveryNotice"));
        return;
    }
    EXPECT_FALSE(Shown("DeliveryNotice"));
    WatchToTheEnd();
    ASSERT_TRUE(Boy().Out());
    const shopfloor::ObjectCountinBox* goods = Boy().Box()->objectCountinBox.Get();
    ASSERT_NE(goods, nullptr);
    const core::ItemData& product = *goods->itemDataList;
    EXPECT_EQ(product.itemRackType, c.kind);
    const auto& catalogue = core::GameManager::Instance->itemData;
    const auto index = &product - catalogue.data();
    EXPECT_LT(index, core::GameManager::UnlockedItemsFor(c.licences)) << "an unlicensed product was brought";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeliveryShelfKindTest,
                         ::testing::Values(KindCase{ItemRacktype::Plush, 0, true}, KindCase{ItemRacktype::Rack, 0, true},
                                           KindCase{ItemRacktype::Fridge, 0, true},
                                           KindCase{ItemRacktype::Glass_Display, 0, false},
                                           KindCase{ItemRacktype::SemiRack, 0, false},
                                           KindCase{ItemRacktype::Glass_Display, 1, true},
                                           KindCase{ItemRacktype::SemiRack, 1, true}));

TEST_F(DeliveryServiceTest, NoEmptyShelfIsSaidBeforeTheVideo) {
    StartShop(0);
    customers::Shop_Items_Manger::Instance->shelfDetails.clear();
    Manager().watchVideoDeleviryBoy();
    Step();
    EXPECT_EQ(TextOf("DeliveryNotice"), DeleviryManager::kNoSpace);
    EXPECT_FALSE(UntilShowing(1));
}

// --- how it stocks ---

// A box of twelve for an empty row of twelve slots: twelve units half a second apart, the row
// saved with each, then the character walks out and its emptied box goes with it.
TEST_F(DeliveryServiceTest, TwelveGoodsGoOntoTwelveSlotsHalfASecondApart) {
    StartShop(0);
    const std::vector<ShelfDetails*> rows = OnlyRowsOf(ItemRacktype::Rack);
    ASSERT_FALSE(rows.empty());
    // Aqua_Men: twelve to a box, twelve slots on a rack row.
    customers::Shop_Items_Manger::Instance->shelfDetails.resize(1);
    ShelfDetails& row = *rows.front();
    const int before = UnitsInStore();
    ASSERT_NE(day::DayLog::Instance.Get(), nullptr);
    const int deliveredBefore = day::DayLog::Instance->Today().unitsDelivered;
    ASSERT_TRUE(Manager().RewardDeleviryBoy());
    const int units = Boy().Box()->objectCountinBox->itemCount;
    EXPECT_EQ(day::DayLog::Instance->Today().unitsDelivered, deliveredBefore + units) << "the day's ledger misses the goods";
    const core::ItemData& product = *Boy().Box()->objectCountinBox->itemDataList;
    ASSERT_EQ(row.Capacity(product), units) << "the case needs a box that fills the row exactly";
    EXPECT_EQ(UnitsInStore(), before + units);
    std::vector<double> placedAt;
    int count = row.shelfData.ItemCount;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (row.shelfData.ItemCount != count) {
                count = row.shelfData.ItemCount;
                placedAt.push_back(platform::Time::GameTime());
            }
            return !Boy().Out();
        },
        120));
    ASSERT_EQ(static_cast<int>(placedAt.size()), units);
    for (size_t i = 1; i < placedAt.size(); ++i) {
        EXPECT_GE(placedAt[i] - placedAt[i - 1], Boy().cooldown - 1e-4) << "unit " << i;
        EXPECT_LT(placedAt[i] - placedAt[i - 1], Boy().cooldown + 0.1) << "unit " << i;
    }
    EXPECT_EQ(row.shelfData.ItemCount, units);
    EXPECT_EQ(BoxesNamed(DeleiveryBoy::kBoxName), 0) << "the emptied box stays behind";
    EXPECT_FALSE(Boy().gameObject().ActiveSelf());
    EXPECT_EQ(UnitsInStore(), before + units);
}

// The player stocks the shelf with another product while the character walks in: the shelf
// refuses its goods once, the box goes down on the delivery table with every unit in it (and is
// saved there), the character leaves, and no second call is taken while it is out.
TEST_F(DeliveryServiceTest, ThePlayerFillsTheShelfFirstAndNoGoodsAreLost) {
    StartShop(0);
    const std::vector<ShelfDetails*> rows = OnlyRowsOf(ItemRacktype::Plush);
    ASSERT_FALSE(rows.empty());
    customers::Shop_Items_Manger::Instance->shelfDetails.resize(1);
    ShelfDetails& row = *rows.front();
    ASSERT_TRUE(Manager().RewardDeleviryBoy());
    const core::ItemData& brought = *Boy().Box()->objectCountinBox->itemDataList;
    const int units = Boy().Box()->objectCountinBox->itemCount;
    // The other plush product, one unit of it, put on the row as the player puts it.
    auto& catalogue = core::GameManager::Instance->itemData;
    core::ItemData& other = catalogue[brought.itemName == core::itemsName::Teddy_Bears ? 1 : 0];
    platform::GameObject* box = engine().Instantiate(other.boxPrefab, platform::Vector3{0, 1.4f, -3},
                                                     platform::Quaternion::Identity());
    ASSERT_NE(box, nullptr);
    StepFor(0.2);
    auto* otherGoods = box->GetComponentInChildren<shopfloor::ObjectCountinBox>(true);
    ASSERT_NE(otherGoods, nullptr);
    ASSERT_TRUE(row.PlaceUnit(*otherGoods->FirstUnit(), other).Placed());
    Step();
    const int before = UnitsInStore();

    // A second video while it is out brings nobody and no second box.
    EXPECT_FALSE(Manager().RewardDeleviryBoy());
    EXPECT_EQ(BoxesNamed(DeleiveryBoy::kBoxName), 1);
    EXPECT_FALSE(Shown("DeliveryOfferBtn"));

    ASSERT_TRUE(StepUntil([&] { return !Boy().Out(); }, 120));
    EXPECT_EQ(row.shelfData.ItemCount, 1);
    EXPECT_EQ(row.shelfData.myitemName, other.itemName);
    ASSERT_EQ(BoxesNamed(DeleiveryBoy::kBoxName), 1) << "the refused goods are left on the delivery table";
    EXPECT_EQ(UnitsInStore(), before);
    int leftOnTable = 0;
    for (auto* left : engine().FindObjectsOfType<shopfloor::InteractableObject>(true))
        if (left->gameObject().name == DeleiveryBoy::kBoxName) {
            leftOnTable = left->objectCountinBox->itemCount;
            EXPECT_FALSE(left->isPickedByRestocker) << "the player cannot take the box left on the table";
            EXPECT_LT((left->gameObject().Position() - Boy().deliveryArea).Magnitude(), 0.5f);
        }
    EXPECT_EQ(leftOnTable, units);
    // The box is in the store's saved boxes, at the table, with what it holds.
    Step();
    const auto saved = platform::Files::ReadAllText(platform::DataFolder::Path() / shopfloor::PlacedItemManager::kFileName);
    ASSERT_TRUE(saved);
    const auto file = nlohmann::json::parse(*saved, nullptr, false);
    int savedAtTable = 0;
    for (const auto& item : file["items"])
        if (item["prefabName"] == brought.boxPrefab && item["itemCount"] == units &&
            std::abs(item["position"]["z"].get<float>() - Boy().deliveryArea.z) < 0.5f)
            ++savedAtTable;
    EXPECT_EQ(savedAtTable, 1) << *saved;
}

// A kill while the character is out loses nothing: the box it carries is in the saved boxes,
// at the delivery table, with the units not yet placed; the placed ones are on the shelf.
TEST_F(DeliveryServiceTest, ARestartWhileTheCharacterIsOutKeepsItsBoxAtTheDeliveryTable) {
    StartShop(0);
    OnlyRowsOf(ItemRacktype::Rack);
    customers::Shop_Items_Manger::Instance->shelfDetails.resize(1);
    ShelfDetails& row = *customers::Shop_Items_Manger::Instance->shelfDetails.front();
    const std::string rowId = row.myUniqueId;
    ASSERT_TRUE(Manager().RewardDeleviryBoy());
    const int units = Boy().Box()->objectCountinBox->itemCount;
    ASSERT_TRUE(StepUntil([&] { return row.shelfData.ItemCount >= 3; }, 120));
    const int placed = row.shelfData.ItemCount;
    const platform::Vector3 table = Boy().deliveryArea;
    Step();
    Restart();
    SeedReturningPlayer(100, 50, 2);
    StartGameScene();
    StepFor(1);
    int inBoxes = 0, onRow = -1;
    for (auto* box : engine().FindObjectsOfType<shopfloor::InteractableObject>(true)) {
        if (box->gameObject().IsDestroyed() || !box->objectCountinBox) continue;
        const platform::Vector3 at = box->gameObject().Position();
        if (std::abs(at.x - table.x) < 1 && std::abs(at.z - table.z) < 1 && box->objectCountinBox->itemCount == units - placed)
            inBoxes += box->objectCountinBox->itemCount;
    }
    for (auto* shelf : engine().FindObjectsOfType<ShelfDetails>(true))
        if (shelf->myUniqueId == rowId) onRow = shelf->shelfData.ItemCount;
    EXPECT_EQ(onRow, placed);
    EXPECT_EQ(inBoxes, units - placed);
}

// --- the price it sets ---

struct PriceCase {
    bool stored;
    float storedPrice, authored, cost;
    float expected;
};

class DeliveryPriceTest : public DeliveryServiceTest, public ::testing::WithParamInterface<PriceCase> {};

// A price the player stored stays; a product never priced sells at its authored price, or at
// twice its cost when that price is below cost.
TEST_P(DeliveryPriceTest, SeedsAPriceOnlyWhereNoneIsStored) {
    const PriceCase c = GetParam();
    StartShop(0);
    OnlyRowsOf(ItemRacktype::Rack);
    customers::Shop_Items_Manger::Instance->shelfDetails.resize(1);
    auto& catalogue = core::GameManager::Instance->itemData;
    // Both rack products of the first five, priced as the case says.
    for (core::ItemData* product : {&catalogue[2], &catalogue[3]}) {
        product->price = c.authored;
        product->cost = c.cost;
        if (c.stored)
            Prefs().SetFloat(core::PriceKey(product->itemName), c.storedPrice);
        else
            Prefs().DeleteKey(core::PriceKey(product->itemName));
    }
    ASSERT_TRUE(Manager().RewardDeleviryBoy());
    const core::ItemData& product = *Boy().Box()->objectCountinBox->itemDataList;
    ShelfDetails& row = *customers::Shop_Items_Manger::Instance->shelfDetails.front();
    ASSERT_TRUE(StepUntil([&] { return row.shelfData.ItemCount >= 2; }, 120));
    EXPECT_FLOAT_EQ(Prefs().GetFloat(core::PriceKey(product.itemName)), c.expected);
    EXPECT_FLOAT_EQ(product.price, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Prices, DeliveryPriceTest,
                         ::testing::Values(PriceCase{true, 9.99f, 3, 2, 9.99f}, PriceCase{true, 1.0f, 3, 2, 1.0f},
                                           PriceCase{false, 0, 3, 2, 3}, PriceCase{false, 0, 1, 2, 4}));

}  // namespace
