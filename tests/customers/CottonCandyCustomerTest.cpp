// Customers at the cotton candy cart, in the game's own store: only one from the street goes for
// a candy, a booking is given back however the customer goes, and the bill is the candy it holds.
#include <gtest/gtest.h>

#include "customers/CheckoutManager.h"
#include "customers/CottonCandyManager.h"
#include "day/DayLog.h"
#include "tests/customers/ShoppersFixture.h"

namespace daytest {
namespace {

using customers::CottonCandyManager;
using customers::CustomerPhase;

// Runs the cart and the customer queue together in an opened store. Each test first prepares the
// cart with CartWithCandies, then gets customers from Passer and offers them to DrawIn, which
// books a candy on success. The results are read from the booking count, the customer's phase and
// the placement points. The cart is reached through one shared instance, so a booking or candy
// left by one step is still there for the next.
class CottonCandyCustomerTest : public ShoppersTest {
protected:
    // An open store whose cart is unlocked and has this many candies of guava waiting.
    CottonCandyManager& CartWithCandies(int candies) {
        // Written before the day starts, so that the cart is already unlocked when it is checked
        // below.
        Prefs().SetInt(CottonCandyManager::kUnlockedKey, 1);
        StartDay(2);
        Stock(2);
        OpenStore();
        CottonCandyManager& cart = *CottonCandyManager::Instacne;
        EXPECT_TRUE(cart.isCottonCandyUnlocked);
        core::ItemData& guava =
            core::GameManager::Instance->itemData[static_cast<size_t>(core::itemsName::Candy_Guava)];
        // Fills the points directly from index 0, without bottles or spins; at() throws if more
        // candies are asked for than the cart has points.
        for (int i = 0; i < candies; ++i) {
            auto& point = cart.cottoncandyPlacementPoints.at(static_cast<size_t>(i));
            point.isoccupied = true;
            // Points at the catalogue's own entry, not at a copy.
            point.CottonCandyData = &guava;
        }
        return cart;
    }
    NPC_Controller& Passer() {
        NPC_Controller* npc = Queue().SpawnAt(0);
        EXPECT_NE(npc, nullptr);
        return *npc;
    }
};

TEST_F(CottonCandyCustomerTest, OnlyAStreetCustomerMayBeDrawnInAndOnlyOnALowRoll) {
    CottonCandyManager& cart = CartWithCandies(2);
    struct Case {
        const char* who;
        bool inside, carrying, leaving;
        int roll;
        bool goes;
    };
    // The street rows differ only in the roll: 0 and 1 go, 2 and 4 do not. The last three rows use
    // roll 0, so a refusal there comes from the customer's state and not from the roll.
    const Case cases[] = {
        {"street, roll 0", false, false, false, 0, true},   {"street, roll 1", false, false, false, 1, true},
        {"street, roll 2", false, false, false, 2, false},  {"street, roll 4", false, false, false, 4, false},
        {"a shopper inside", true, false, false, 0, false}, {"carrying goods", false, true, false, 0, false},
        {"on its way home", false, false, true, 0, false},
    };
    for (const Case& c : cases) {
        NPC_Controller& npc = Passer();
        npc.isInShop = c.inside;
        if (c.carrying) {
            // The goods list and the unit count are set together, so the customer consistently
            // carries one unit.
            npc.itemToBuy.push_back({core::itemsName::Balls, 1, true});
            npc.carriedUnits = 1;
        }
        npc.getOut = c.leaving;
        const int bookedBefore = cart.Bookings();
        // DrawIn runs only if MayTakeCandy accepts, so a customer turned away there must leave the
        // booking count unchanged.
        const bool goes = cart.MayTakeCandy(npc) && cart.DrawIn(npc, c.roll);
        EXPECT_EQ(goes, c.goes) << c.who;
        EXPECT_EQ(cart.Bookings() - bookedBefore, c.goes ? 1 : 0) << c.who;
        EXPECT_EQ(npc.Phase() == CustomerPhase::AtCart, c.goes) << c.who;
        // Hands the candy back before the next case; otherwise the two street rows that succeed
        // would use up both candies.
        if (goes) npc.ReleaseCartBooking();
        npc.isInCart = false;
        npc.itemToBuy.clear();
        npc.carriedUnits = 0;
    }
    EXPECT_EQ(cart.Bookings(), 0);
}

TEST_F(CottonCandyCustomerTest, NoCandyReadyOrEveryCandyBookedTheCustomerWalksOn) {
    CottonCandyManager& cart = CartWithCandies(1);
    NPC_Controller& first = Passer();
    ASSERT_TRUE(cart.DrawIn(first, 0));
    NPC_Controller& second = Passer();
    // Roll 0 would let this customer go, so only the lack of an unbooked candy can refuse it.
    EXPECT_FALSE(cart.DrawIn(second, 0)) << "the one candy is kept for the first";
    EXPECT_NE(second.Phase(), CustomerPhase::AtCart);
    EXPECT_EQ(cart.Bookings(), 1);
}

TEST_F(CottonCandyCustomerTest, ACustomerTakesItsCandyQueuesAndIsBilledForThatCandyOnce) {
    CottonCandyManager& cart = CartWithCandies(2);
    const int unitsBefore = day::DayLog::UnitsInStore(engine());
    NPC_Controller& npc = Passer();
    ASSERT_TRUE(cart.DrawIn(npc, 1));
    // The index is kept now because the customer's booking is empty once it has taken the candy.
    const size_t point = npc.CartBooking().value();
    ASSERT_TRUE(StepUntil([&] { return npc.canCheckOut; }, 90)) << "it reaches the cart and takes the candy";
    EXPECT_FALSE(npc.CartBooking());
    EXPECT_FALSE(cart.cottoncandyPlacementPoints[point].isoccupied) << "the candy left its point";
    EXPECT_FALSE(cart.cottoncandyPlacementPoints[point].isBooked);
    EXPECT_TRUE(npc.isInShop);
    EXPECT_EQ(day::DayLog::UnitsInStore(engine()), unitsBefore) << "the candy is carried, still the store's";
    // Another candy of another flavour put on the freed point changes nothing of its bill.
    core::ItemData& strawberry =
        core::GameManager::Instance->itemData[static_cast<size_t>(core::itemsName::Candy_Strawberry)];
    // Refills the same point with strawberry: a bill read from the point would now show
    // strawberry, while one read from the customer still shows guava.
    cart.cottoncandyPlacementPoints[point].isoccupied = true;
    cart.cottoncandyPlacementPoints[point].CottonCandyData = &strawberry;
    const auto goods = npc.GoodsToPay();
    // Stops the test on any other size, since goods[0] is read next.
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0].product, core::itemsName::Candy_Guava);
    EXPECT_EQ(goods[0].unitCount, 1);
    EXPECT_EQ(npc.carriedUnits, 1);
}

TEST_F(CottonCandyCustomerTest, ABookingIsGivenBackHoweverTheCustomerGoesBeforeTakingItsCandy) {
    struct Case {
        const char* way;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*leave)(NPCS_Queue_Manager&, NPC_Controller&);
    };
    const Case cases[] = {
        {"sent home", [](NPCS_Queue_Manager&, NPC_Controller& npc) { npc.getOut = true; }},
        {"despawned", [](NPCS_Queue_Manager& queue, NPC_Controller& npc) { queue.Despawn(npc); }},
        {"destroyed",
         [](NPCS_Queue_Manager&, NPC_Controller& npc) { npc.engine().Destroy(&npc.gameObject()); }},
    };
    // One candy serves all three cases, so a booking kept after one departure would make the next
    // DrawIn fail.
    CottonCandyManager& cart = CartWithCandies(1);
    for (const Case& c : cases) {
        NPC_Controller& npc = Passer();
        ASSERT_TRUE(cart.DrawIn(npc, 0)) << c.way;
        ASSERT_EQ(cart.Bookings(), 1) << c.way;
        const platform::Ref<NPC_Controller> ref(&npc);
        c.leave(Queue(), npc);
        Step();
        Step();
        EXPECT_EQ(cart.Bookings(), 0) << c.way;
        EXPECT_TRUE(cart.npcQueue.empty()) << c.way;
        // A booked candy still counts as ready, so this shows that the candy itself stayed on its
        // point, while the zero bookings above show that it is free again.
        EXPECT_EQ(cart.ReadyCandies(), 1) << c.way << ": the candy waits for the next";
        EXPECT_EQ(Queue().CustomersInside(), 0) << c.way;
    }
}

}  // namespace
}  // namespace daytest
