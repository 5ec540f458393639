// The cotton candy cart: a bottle leaves the crate once and gives exactly two candies, the
// machine never spins without a free serving point, the unlock is paid once, and the machine's
// state lives through a restart.
#include <gtest/gtest.h>

#include "customers/CottonCandyBuilder.h"
#include "customers/CottonCandyManager.h"
#include "day/DayLog.h"
#include "platform/Prefs.h"
#include "platform/WorldState.h"
#include "tests/shopfloor/ShopfloorFixture.h"

namespace cottoncandytest {

using customers::CottonCandyBuilder;
using customers::CottonCandyManager;
using shelftest::itemsName;

constexpr float kSpin = CottonCandyManager::kSpinSeconds;

class CottonCandyTest : public shelftest::ShopfloorTest {
protected:
    void SetUp() override {
        ShopfloorTest::SetUp();
        platform::Prefs::Current().SetInt(CottonCandyManager::kUnlockedKey, 1);
        Restart();
    }
    std::vector<startup::SceneBuilder> Builders() override {
        auto list = ShopfloorTest::Builders();
        list.push_back({"cart", BuildTestCart});
        return list;
    }
    // A cart of two serving points: full after one bottle.
    static void BuildTestCart(startup::SceneContext& scene) {
        startup::StoreCottonCandyCart cart;
        cart.servingPoints = 2;
        CottonCandyBuilder::BuildCart(scene.engine, *scene.engine.Find("Store"), cart, scene.game->itemData,
                                      nullptr);
    }
    // After each boot: the test catalogue's flavours become bottles, then the first frame.
    void Ready() {
        for (int i = core::kFirstCandyFlavour; i < core::kItemsNameCount; ++i) {
            core::ItemData& item = game_->itemData[static_cast<size_t>(i)];
            item.iscartItem = true;
            item.itemRackType = core::ItemRacktype::Cart;
            item.gridype = core::GridType::Grid1;
        }
        Frame();  // shelves and the machine load
        cart_ = CottonCandyManager::Instacne.Get();
        ASSERT_NE(cart_, nullptr);
    }
    void Restart() {
        ShopfloorTest::Restart();
        Ready();
    }
    void Stock(int bottles, itemsName flavour = itemsName::Candy_Guava) {
        for (int i = 0; i < bottles; ++i)
            ASSERT_TRUE(Crate().PlaceUnit(Unit(flavour), Item(flavour)).Placed());
    }
    shopfloor::ShelfDetails& Crate() { return *cart_->shelfDetailsCart; }
    // Holds the make button for the seconds given, then lets go.
    void Hold(double seconds) {
        cart_->MakeCottonCandyPoniterDown();
        RunFor(seconds);
        cart_->MakeCottonCandyPoniterUP();
    }
    // Every ready candy is taken away; how many there were.
    int TakeAll() {
        int taken = 0;
        for (size_t i = 0; i < cart_->cottoncandyPlacementPoints.size(); ++i)
            if (cart_->TakeCandy(i)) ++taken;
        return taken;
    }
    int BottlesInFile() {
        Restart();
        return Crate().shelfData.ItemCount;
    }

    CottonCandyManager* cart_ = nullptr;
};

TEST_F(CottonCandyTest, ABottleMakesTwoCandiesAndTheCrateLosesExactlyOneBottle) {
    Stock(3);
    Hold(kSpin * 2 + 0.5);
    EXPECT_EQ(cart_->ReadyCandies(), 2);
    EXPECT_FALSE(cart_->isBottleDropped);  // used up, and no room for the next one's candy
    EXPECT_EQ(cart_->CartBottles(), 2);
    EXPECT_EQ(BottlesInFile(), 2);
    EXPECT_EQ(cart_->ReadyCandies(), 2);
}

// However the serving points fill and free while the button is held, every bottle gives two
// candies, never more and never fewer, and a spin with nowhere to go makes nothing.
TEST_F(CottonCandyTest, ServingPointsFullOrFreedMidSpinGiveNoFreeCandy) {
    struct Case {
        const char* name;
        int bottles;
        double holdEach;   // seconds the button is held each time
        int holds;         // how often, with every candy taken away in between
        int candies;       // candies made in all
        int bottlesLeft;
    };
    const Case cases[] = {
        {"points full after each candy pair", 3, kSpin * 5, 3, 6, 0},
        {"released mid-spin and held again", 1, kSpin * 0.6, 6, 2, 0},
        {"held long with nobody taking", 3, kSpin * 10, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        while (TakeAll() > 0) {
        }
        Stock(c.bottles);
        int made = 0;
        for (int i = 0; i < c.holds; ++i) {
            Hold(c.holdEach);
            if (c.holds > 1) made += TakeAll();
        }
        made += TakeAll();
        EXPECT_EQ(made, c.candies);
        EXPECT_EQ(cart_->CartBottles(), c.bottlesLeft);
        while (Crate().TakeTopUnit()) {
        }
    }
}

TEST_F(CottonCandyTest, WithEveryPointFullThePressLoadsNoBottle) {
    Stock(2);
    Hold(kSpin * 3);
    ASSERT_EQ(cart_->FreeServingPoints(), 0);
    const int bottles = cart_->CartBottles();
    cart_->MakeCottonCandyPoniterDown();
    EXPECT_TRUE(cart_->NoSapceAvailble == nullptr || cart_->NoSapceAvailble->ActiveSelf());
    EXPECT_FALSE(cart_->held);
    EXPECT_FALSE(cart_->isBottleDropped);
    EXPECT_EQ(cart_->CartBottles(), bottles);
}

TEST_F(CottonCandyTest, ReleasingTheButtonNeverLoadsABottle) {
    Stock(1);
    cart_->MakeCottonCandyPoniterUP();
    RunFor(kSpin * 2);
    EXPECT_FALSE(cart_->isBottleDropped);
    EXPECT_EQ(cart_->CartBottles(), 1);
}

TEST_F(CottonCandyTest, ARestartKeepsTheBottleInTheMachineAndTheReadyCandies) {
    Stock(2, itemsName::Candy_Bannana);
    Hold(kSpin + 0.2);
    ASSERT_EQ(cart_->ReadyCandies(), 1);
    ASSERT_TRUE(cart_->isBottleDropped);
    Restart();
    EXPECT_TRUE(cart_->isBottleDropped);
    EXPECT_EQ(cart_->selectedCottonCandyFlavour, itemsName::Candy_Bannana);
    EXPECT_EQ(cart_->makingCandyCount, 1);
    EXPECT_EQ(cart_->ReadyCandies(), 1);
    EXPECT_EQ(cart_->CartBottles(), 1);
    ASSERT_NE(cart_->cottoncandyPlacementPoints[0].CottonCandyData, nullptr);
    EXPECT_EQ(cart_->cottoncandyPlacementPoints[0].CottonCandyData->itemName, itemsName::Candy_Bannana);
    // The bottle goes on where it stopped: one candy more, and it is used up.
    Hold(kSpin + 0.2);
    EXPECT_EQ(cart_->ReadyCandies(), 2);
    EXPECT_FALSE(cart_->isBottleDropped);
    EXPECT_EQ(cart_->CartBottles(), 1);
}

TEST_F(CottonCandyTest, TheUnlockCostsFiftyEnergyOnce) {
    struct Case {
        const char* name;
        int energy, unlocks;
        bool unlocked;
        int energyAfter;
    };
    const Case cases[] = {
        {"exactly enough", 50, 1, true, 0},
        {"one short", 49, 1, false, 49},
        {"asked twice", 120, 2, true, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Prefs::Current().SetInt(CottonCandyManager::kUnlockedKey, 0);
        platform::Prefs::Current().SetInt("energy", c.energy);
        Restart();
        RunFor(1.2);  // the balances are read
        ASSERT_FALSE(cart_->Unlocked());
        for (int i = 0; i < c.unlocks; ++i) cart_->UnlockCottonCandyCart();
        EXPECT_EQ(cart_->Unlocked(), c.unlocked);
        EXPECT_EQ(platform::Prefs::Current().GetInt("energy"), c.energyAfter);
        EXPECT_EQ(platform::Prefs::Current().GetInt(CottonCandyManager::kUnlockedKey), c.unlocked ? 1 : 0);
        Restart();
        EXPECT_EQ(cart_->Unlocked(), c.unlocked);
    }
}

TEST_F(CottonCandyTest, ABookedCandyIsNotBookedTwiceAndAReleasedBookingIsFreeAgain) {
    Stock(1);
    Hold(kSpin * 2 + 0.5);
    auto first = cart_->BookCandy(), second = cart_->BookCandy();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_FALSE(cart_->BookCandy());
    cart_->ReleaseBooking(*first);
    EXPECT_EQ(cart_->BookCandy(), first);
    EXPECT_NE(cart_->TakeCandy(*second), nullptr);
    EXPECT_EQ(cart_->TakeCandy(*second), nullptr);  // taken once
    EXPECT_EQ(cart_->ReadyCandies(), 1);
}

TEST_F(CottonCandyTest, TheWorldDumpDescribesTheCart) {
    Stock(2);
    Hold(kSpin + 0.2);
    cart_->BookCandy();
    const auto section = platform::WorldState::SectionOf(*engine_, "cottonCandy");
    EXPECT_EQ(section["unlocked"], true);
    EXPECT_EQ(section["bottles"], 1);
    EXPECT_EQ(section["inMachine"], "Candy_Guava");
    EXPECT_EQ(section["madeFromBottle"], 1);
    EXPECT_EQ(section["candiesReady"], 1);
    EXPECT_EQ(section["bookings"], 1);
}

// The day's goods balance through the machine: a bottle in becomes two candies, and the unit it
// adds is counted as made, before, during and after the spin.
TEST_F(CottonCandyTest, TheDaysGoodsBalanceAsBottlesBecomeCandies) {
    auto& log = engine_->CreateObject("DayLog").AddComponent<day::DayLog>();
    Stock(2);
    const int start = log.Today().unitsStart;
    EXPECT_EQ(start, 2);
    auto balanced = [&] { return day::DayLog::UnitsInStore(*engine_) == start + log.Today().unitsMade; };
    cart_->MakeCottonCandyPoniterDown();
    EXPECT_TRUE(balanced()) << "the bottle in the machine";
    RunFor(kSpin + 0.2);
    EXPECT_TRUE(balanced()) << "one candy made";
    RunFor(kSpin);
    cart_->MakeCottonCandyPoniterUP();
    EXPECT_TRUE(balanced()) << "the bottle used up";
    EXPECT_EQ(day::DayLog::UnitsInStore(*engine_), 3);  // a bottle left and two candies
    EXPECT_EQ(log.Today().unitsMade, 1);
}

}  // namespace cottoncandytest
