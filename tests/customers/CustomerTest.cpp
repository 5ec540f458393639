// Customers in the store as the player sees them: how many walk the street, what they take from
// the shelves (and that the shelf files lose exactly that), the queue that closes up behind
// whoever leaves, customers reused from the pool, one spawn pass at a time, and the street
// emptying at the end of the day.
#include <gtest/gtest.h>

#include <set>

#include "core/CurrencyManager.h"
#include "customers/CheckoutManager.h"
#include "customers/CustomerLooks.h"
#include "platform/DeviceInfo.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ShelfFiles.h"
#include "tests/day/DayFixture.h"

namespace daytest {
namespace {

using customers::CheckOutPoint;
using customers::CustomerPhase;

platform::DateTime Today(int hour, int minute) {
    return platform::WallClock::Now().Date().AddHours(hour).AddMinutes(minute);
}

class CustomerTest : public DayTest {
protected:
    int Queued() {
        int n = 0;
        for (const auto& npc : Queue().npcsInQueue)
            if (npc) ++n;
        return n;
    }
    std::vector<NPC_Controller*> InQueue() {
        std::vector<NPC_Controller*> out;
        for (const auto& npc : Queue().npcsInQueue)
            if (npc) out.push_back(npc.Get());
        return out;
    }
    // What the checkout does for a customer that has paid: the served counters rise with the
    // sale; then it leaves the shop's lists, the queue moves up, and it walks out.
    void Serve(NPC_Controller& npc) {
        Queue().CountServed();
        npc.LeaveCounter(npc.gameObject().Position());
    }
    // Every held place is held by a customer still in the queue, and no two hold one place.
    void ExpectPlacesHeldByTheQueue() {
        std::set<NPC_Controller*> holders;
        for (const auto& place : Queue().CheckOutPointsList) {
            if (!place->isOccupied) continue;
            NPC_Controller* holder = place->occupant.Get();
            ASSERT_NE(holder, nullptr);
            EXPECT_TRUE(Queue().Contains(Queue().npcsInQueue, *holder)) << holder->gameObject().name;
            EXPECT_TRUE(holders.insert(holder).second);
            EXPECT_EQ(holder->CheckOutPosition.Get(), place.Get());
        }
    }
    // A customer made ready to queue without walking there: inside, done shopping.
    NPC_Controller& Shopper(int look) {
        NPC_Controller* npc = Queue().GetPooledNPC({0, 0, -5}, platform::Quaternion::Identity());
        npc->mySkinName = "Test" + std::to_string(look);
        Queue().npcsList.emplace_back(npc);
        Queue().JoinShop(*npc);
        npc->isInShop = true;
        npc->itemToBuy = {{core::itemsName::Balls, 1, true}};
        npc->carriedUnits = 1;
        npc->currentPickupIndex = 1;
        return *npc;
    }
    // A customer just come in: nothing decided, nothing picked.
    NPC_Controller& Browser(int look) {
        NPC_Controller& npc = Shopper(look);
        npc.itemToBuy.clear();
        npc.tempItemToBuy.clear();
        npc.currentPickupIndex = 0;
        npc.carriedUnits = 0;
        return npc;
    }
    int PlaceOf(const NPC_Controller& npc) {
        for (size_t i = 0; i < Queue().CheckOutPointsList.size(); ++i)
            if (Queue().CheckOutPointsList[i]->HeldBy(npc)) return static_cast<int>(i);
        return -1;
    }
};

TEST(CustomerCap, ByDeviceMemoryAndShopLevel) {
    struct Case {
        int memory, level, cap;
    };
    for (const Case& c : {Case{4096, 0, 10}, Case{4095, 0, 5}, Case{8192, 2, 10}, Case{2048, 2, 5},
                          Case{4095, 3, 8}, Case{4096, 3, 13}, Case{4096, 6, 16}, Case{4095, 6, 11},
                          Case{4096, 7, 15}, Case{4095, 7, 10}, Case{4096, 20, 15}})
        EXPECT_EQ(NPCS_Queue_Manager::SpawnCap(c.memory, c.level), c.cap) << c.memory << " MB, level " << c.level;
}

TEST_F(CustomerTest, TheStreetCrowdFollowsTheDevicesMemory) {
    for (auto [memory, cap] : {std::pair{4096, 10}, std::pair{4095, 5}}) {
        SCOPED_TRACE(memory);
        platform::DeviceInfo::OverrideTotalMemoryMB(memory);
        Close();
        StartDay();
        EXPECT_EQ(Queue().spawncount, cap);
        StepFor(40);
        EXPECT_LE(static_cast<int>(Alive().size()), cap + 1);
        EXPECT_GE(static_cast<int>(Alive().size()), cap);
    }
}

TEST_F(CustomerTest, CustomersTakeExactlyWhatTheShelfFilesLoseAndAreBilledForIt) {
    StartDay(2);
    Stock(8);
    const int before = UnitsOnShelves();
    OpenStore();
    ASSERT_TRUE(StepUntil([&] { return Queued() >= 3; }, 150)) << "customers should shop and queue";
    const int after = UnitsOnShelves();
    EXPECT_GT(before - after, 0);
    EXPECT_EQ(before - after, UnitsCarried());
    for (NPC_Controller* npc : Alive()) {
        int billed = 0;
        for (const auto& entry : npc->itemToBuy) billed += entry.unitCount;
        if (!npc->canCheckOut) continue;
        EXPECT_EQ(billed, npc->carriedUnits) << npc->gameObject().name;
        EXPECT_GT(billed, 0);
    }
    // Each shelf's file says what the shelf holds.
    const int products = static_cast<int>(core::GameManager::Instance->itemData.size());
    for (ShelfDetails* shelf : Shelves()) {
        if (!Prefs().HasKey(shelf->myUniqueId)) continue;
        auto record = shopfloor::ShelfFiles::Read(Prefs().GetString(shelf->myUniqueId), products);
        ASSERT_TRUE(record) << shelf->myUniqueId;
        EXPECT_EQ(record->ItemCount, shelf->shelfData.ItemCount) << shelf->myUniqueId;
    }
}

TEST_F(CustomerTest, AShelfEmptiedBeforeTheCustomerGetsThereCostsItWhatIsMissing) {
    struct Case {
        int leave;     // units left on the shelf once the customer has decided
        int carries;   // what it then carries
    };
    for (const Case& c : {Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.leave);
        Close();
        // The last case's customer was kept at the quit: this case starts without it.
        std::filesystem::remove(dir / "checkout_customers.json");
        StartDay();
        Stock(1);  // one row of teddy bears: the day's first customers ask for three
        ShelfDetails& shelf = *Shelves().front();
        OpenStore();
        ASSERT_TRUE(StepUntil([&] { return Queue().CustomersInside() > 0; }, 60));
        Prefs().SetInt(TimerScript::kShopOpenKey, 0);  // nobody else comes in to take the rest
        NPC_Controller& npc = *Queue().npcsinShop.front();
        ASSERT_EQ(npc.itemToBuy.size(), 1u);
        EXPECT_EQ(npc.itemToBuy[0].unitCount, 3);
        while (shelf.shelfData.ItemCount > c.leave) engine().Destroy(shelf.TakeTopUnit());
        const platform::Ref<NPC_Controller> ref(&npc);
        ASSERT_TRUE(StepUntil([&] { return !ref || ref->canCheckOut || ref->getOut; }, 30));
        ASSERT_TRUE(ref);
        EXPECT_EQ(npc.carriedUnits, c.carries);
        EXPECT_EQ(shelf.shelfData.ItemCount, 0);
        if (c.carries > 0) {
            ASSERT_EQ(npc.itemToBuy.size(), 1u);
            EXPECT_EQ(npc.itemToBuy[0].unitCount, c.carries) << "billed for what it carries";
        } else {
            EXPECT_TRUE(npc.getOut) << "nothing to buy: it leaves";
            EXPECT_FALSE(npc.canCheckOut);
            EXPECT_FALSE(Queue().Contains(Queue().npcsInQueue, npc));
        }
    }
}

// Sent to pay before it reached its second row (the idle rule), a customer is billed for what it
// carries: the entry it never picked is given up, and nothing more is picked from the queue.
TEST_F(CustomerTest, ACustomerSentToPayIsBilledOnlyForWhatItCarries) {
    StartDay();
    NPC_Controller& npc = Shopper(1);
    npc.itemToBuy = {{core::itemsName::Balls, 2, true}, {core::itemsName::Aqua_Men, 3, false}};
    npc.tempItemToBuy = {{core::itemsName::Aqua_Men, 3}};
    npc.carriedUnits = 2;
    ASSERT_EQ(npc.GoodsToPay().size(), 1u) << "the unpicked entry is not on the bill";
    EXPECT_EQ(npc.GoodsToPay()[0].product, core::itemsName::Balls);
    EXPECT_EQ(npc.GoodsToPay()[0].unitCount, 2);
    npc.GoToCheckout();
    EXPECT_TRUE(npc.canCheckOut);
    ASSERT_EQ(npc.itemToBuy.size(), 1u);
    EXPECT_TRUE(npc.tempItemToBuy.empty()) << "nothing is left to pick on the way to the queue";
    EXPECT_FALSE(npc.EntriesLeft());
    EXPECT_EQ(npc.UnpaidUnits(), 2);
    npc.GoodsPaidFor();
    EXPECT_EQ(npc.UnpaidUnits(), 0) << "paid for, its goods are no longer the store's";
}

// Held where it stands on its way to the counter (others in the way), a customer still counts as
// standing for its patience and hands its goods over; the day never waits on it for good.
TEST_F(CustomerTest, ACustomerHeldShortOfTheCounterStillHandsItsGoodsOver) {
    StartDay();
    NPC_Controller& npc = Shopper(1);
    npc.GoToCheckout();
    ASSERT_TRUE(npc.isCheckOutpoint) << "the queue is empty: it goes to the counter";
    StepFor(0.5);
    ASSERT_TRUE(npc.agent);
    npc.agent->isStopped = true;  // it keeps its walk and its walking speed, but cannot move
    const auto* checkout = customers::CheckoutManager::Instance.Get();
    ASSERT_NE(checkout, nullptr);
    const double start = engine().time.gameTime;
    ASSERT_TRUE(StepUntil([&] { return checkout->npc.Get() == &npc; }, 30)) << "it never reached the counter";
    EXPECT_LT(engine().time.gameTime - start, NPC_Controller::kCounterPatience + 5);
    EXPECT_EQ(npc.GoodsToPay().size(), 1u);
}

// Past the tutorial, customers walking by a closed store on a day that runs bring up the hint:
// open the store, or, with bare shelves, order goods first.
TEST_F(CustomerTest, CustomersPassingAClosedStoreBringUpTheStoreHint) {
    StartDay();
    ASSERT_FALSE(Clock().isShopOpen);
    ASSERT_TRUE(StepUntil([&] { return Shown("NoItemAvailable"); }, 60)) << "bare shelves: order goods";
    EXPECT_FALSE(Shown("ShopIsClosed"));
    Stock(2);
    ASSERT_TRUE(StepUntil([&] { return Shown("ShopIsClosed"); }, 60)) << "goods on the shelves: open the store";
    EXPECT_FALSE(Shown("NoItemAvailable"));
    OpenStore();
    ASSERT_TRUE(StepUntil([&] { return !Shown("ShopIsClosed"); }, 60)) << "an open store needs no hint";
}

// One customer in ten looks at the prices: a shelf above its market price sends it away with
// nothing; at the market price it shops. The nine in ten who do not look shop either way.
TEST_F(CustomerTest, OneCustomerInTenRefusesAnOverpricedShelf) {
    StartDay();
    Stock(1);
    core::ItemData& product = *Shelves().front()->Product();
    // Seeds whose first draw looks at the prices, and whose first draw does not.
    auto seedWhere = [](bool looks) {
        for (std::uint64_t seed = 1;; ++seed) {
            platform::Random::Seed(seed);
            if ((platform::Random::Value() > NPC_Controller::kPriceCheckAbove) == looks) return seed;
        }
    };
    struct Case {
        const char* name;
        float aboveMarket;
        bool looks, refuses;
    };
    const Case cases[] = {
        {"a cent above the market, looked at", 0.01f, true, true},
        {"at the market, looked at", 0, true, false},
        {"a cent above the market, not looked at", 0.01f, false, false},
    };
    int look = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        product.price = product.marketPrice + c.aboveMarket;
        NPC_Controller& npc = Browser(++look);
        platform::Random::Seed(seedWhere(c.looks));
        npc.DecisionForPurchaseItems();
        EXPECT_EQ(npc.isPriceHigh, c.refuses);
        EXPECT_EQ(npc.itemToBuy.empty(), c.refuses);
        EXPECT_EQ(Queue().Contains(Queue().npcsinShop, npc), !c.refuses) << "a refusing customer leaves the shop";
    }
}

// At shop level 0 the day's first three customers (served 0, 1 and 2 so far) ask for three of
// their product; the fourth asks for what the level allows.
TEST_F(CustomerTest, AtLevelZeroTheDaysFirstThreeCustomersBuyInThrees) {
    StartDay();
    Stock(1);  // a full row of teddy bears
    auto unitsAsked = [&](int served, std::uint64_t seed, int look) {
        Queue().totalCustomersEntertained = served;
        NPC_Controller& npc = Browser(look);
        platform::Random::Seed(seed);
        npc.DecisionForPurchaseItems();
        return npc.itemToBuy.empty() ? 0 : npc.itemToBuy.front().unitCount;
    };
    int look = 10, fourthsOfThree = 0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        for (int served : {0, 1, 2}) EXPECT_EQ(unitsAsked(served, seed, ++look), 3) << "served " << served << ", seed " << seed;
        const int fourth = unitsAsked(3, seed, ++look);
        EXPECT_GE(fourth, 1);
        EXPECT_LE(fourth, core::GameManager::Instance->levelData.At(0).MaximumNoOfUnitsOfSameItemTypeCustomerCanBuy);
        if (fourth == 3) ++fourthsOfThree;
    }
    EXPECT_LT(fourthsOfThree, 5) << "the fourth customer is past the rule";
}

// How many customers the open store lets in at once: three, four from the third shop level.
class StoreCapacityTest : public CustomerTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StoreCapacityTest, TheStoreLetsInThreeCustomersOrFourFromTheThirdLevel) {
    const auto [level, cap] = GetParam();
    StartDay(level);
    Stock(6);
    OpenStore();
    int most = 0;
    StepUntil(
        [&] {
            most = std::max(most, Queue().CustomersInside());
            return false;
        },
        120);
    EXPECT_EQ(most, cap);
}

INSTANTIATE_TEST_SUITE_P(Levels, StoreCapacityTest,
                         ::testing::Values(std::pair{0, 3}, std::pair{1, 3}, std::pair{2, 4}, std::pair{5, 4}));

// Standing 3 s in the shop, a customer goes to pay what it picked, or, with nothing, leaves.
TEST_F(CustomerTest, AShopperStandingThreeSecondsPaysWhatItHasOrLeaves) {
    StartDay();
    for (bool picked : {true, false}) {
        SCOPED_TRACE(picked);
        NPC_Controller& npc = Shopper(picked ? 1 : 2);
        // Without a pick, its list still has the entry it has not reached.
        if (!picked) {
            npc.itemToBuy = {{core::itemsName::Balls, 1, false}};
            npc.currentPickupIndex = 0;
            npc.carriedUnits = 0;
        }
        ASSERT_TRUE(npc.agent);
        npc.agent->isStopped = true;  // it stands where it is
        StepFor(NPC_Controller::kShoppingPatience - 0.3);
        EXPECT_FALSE(npc.canCheckOut || npc.getOut) << "not yet";
        // Standing counts from its arrival, or from a moment after it last moved.
        StepFor(NPC_Controller::kStandingAfter + 0.6);
        EXPECT_EQ(npc.canCheckOut, picked);
        EXPECT_EQ(npc.getOut, !picked);
    }
}

TEST_F(CustomerTest, TheQueueClosesUpBehindWhoeverLeavesAndTheLastInLineWaitsForAPlace) {
    StartDay();
    const size_t places = Queue().CheckOutPointsList.size();
    std::vector<NPC_Controller*> line;
    for (size_t i = 0; i <= places; ++i) {
        NPC_Controller& npc = Shopper(static_cast<int>(i));
        npc.GoToCheckout();
        line.push_back(&npc);
    }
    for (size_t i = 0; i < places; ++i) EXPECT_EQ(PlaceOf(*line[i]), static_cast<int>(i));
    EXPECT_TRUE(line[0]->isCheckOutpoint);
    EXPECT_EQ(PlaceOf(*line[places]), -1) << "every place is held: the last one waits";
    ExpectPlacesHeldByTheQueue();

    // Asking again keeps the place it has.
    line[2]->GoToCheckout();
    EXPECT_EQ(PlaceOf(*line[2]), 2);

    // One in the middle walks out without paying: its place is not lost to the queue.
    Queue().LeaveShop(*line[1]);
    line[1]->getOut = true;
    EXPECT_EQ(PlaceOf(*line[1]), -1);
    EXPECT_EQ(PlaceOf(*line[0]), 0);
    for (size_t i = 2; i <= places; ++i) EXPECT_EQ(PlaceOf(*line[i]), static_cast<int>(i) - 1);
    ExpectPlacesHeldByTheQueue();

    // A sale frees every place and the queue takes them again in order.
    Serve(*line[0]);
    EXPECT_TRUE(line[2]->isCheckOutpoint);
    for (size_t i = 2; i <= places; ++i) EXPECT_EQ(PlaceOf(*line[i]), static_cast<int>(i) - 2);
    ExpectPlacesHeldByTheQueue();
    EXPECT_EQ(Prefs().GetInt(NPCS_Queue_Manager::kServedTodayKey), 1);
    EXPECT_EQ(Prefs().GetInt(NPCS_Queue_Manager::kServedForLevelKey), 1);
}

TEST_F(CustomerTest, ACustomerFromThePoolStartsItsVisitClean) {
    StartDay();
    NPC_Controller& npc = Shopper(0);
    npc.GoToCheckout();
    npc.carriedUnits = 4;
    npc.once = npc.isGiveCash = npc.isItemPlaced = npc.isPriceHigh = true;
    npc.tempItemToBuy = {{core::itemsName::Balls, 2}};
    ASSERT_EQ(PlaceOf(npc), 0);
    const platform::Ref<NPC_Controller> ref(&npc);
    Queue().CleanupNPC(&npc);
    EXPECT_FALSE(Queue().CheckOutPointsList[0]->isOccupied) << "its place is given back";
    // Take customers from the pool until this one comes back.
    NPC_Controller* again = nullptr;
    for (int i = 0; i < NPCS_Queue_Manager::kDefaultPoolSize + 1 && again != &npc; ++i)
        again = Queue().GetPooledNPC({0, 0, -12}, platform::Quaternion::Identity());
    ASSERT_EQ(again, &npc);
    EXPECT_TRUE(npc.itemToBuy.empty());
    EXPECT_TRUE(npc.tempItemToBuy.empty());
    EXPECT_EQ(npc.currentPickupIndex, 0);
    EXPECT_EQ(npc.carriedUnits, 0);
    EXPECT_FALSE(npc.CheckOutPosition);
    for (bool flag : {npc.canCheckOut, npc.onlyOnce, npc.once, npc.isGiveCash, npc.isItemPlaced, npc.isPriceHigh,
                      npc.isInShop, npc.getOut, npc.isCheckOutpoint, npc.isDecision})
        EXPECT_FALSE(flag);
    EXPECT_EQ(npc.Phase(), CustomerPhase::Street);
    EXPECT_FALSE(npc.mySkinName.empty());
}

TEST_F(CustomerTest, OneSpawnPassRunsAtATimeHoweverOftenCustomersDespawn) {
    StartDay();
    ASSERT_TRUE(Queue().SpawnPassRunning());
    EXPECT_FALSE(Queue().SpawnNpcs()) << "a request while a pass runs is dropped";
    for (int i = 0; i < 40; ++i) Queue().SpawnNpc1();
    const int cap = Queue().spawncount;
    EXPECT_LE(static_cast<int>(Queue().npcsList.size()), cap + 1);
    // Over a minute of despawns and replacements the street never holds more than the cap allows.
    size_t most = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Step();
        most = std::max(most, Alive().size());
    }
    EXPECT_LE(static_cast<int>(most), cap + 1);
    EXPECT_GE(static_cast<int>(most), cap);
}

TEST_F(CustomerTest, CustomersOutAtTheSameTimeLookDifferentAndAreKnownByModelAndClothes) {
    StartDay();
    StepFor(20);
    std::set<std::string> looks;
    const auto& content = customers::CustomerLooksContent::Current();
    for (NPC_Controller* npc : Alive()) {
        const auto& look = npc->gameObject().GetComponent<customers::CustomerLooks>()->Look();
        looks.insert(npc->mySkinName);
        EXPECT_EQ(npc->mySkinName, content.avatars.at(static_cast<size_t>(look.randomobj)).model +
                                       std::to_string(look.randomMat));
        EXPECT_EQ(npc->isMale, look.Male());
    }
    ASSERT_GE(Alive().size(), 5u);
    EXPECT_GE(looks.size(), 4u) << "the street is not one look over and over";
}

TEST_F(CustomerTest, AtNinePMSpawningStopsAndTheStreetEmptiesWhateverTheClocksWords) {
    StartDay(2);
    Stock(6);
    OpenStore();
    ASSERT_TRUE(StepUntil([&] { return Queue().CustomersInside() >= 2; }, 90));
    Clock().currentTime = Today(20, 59);
    ASSERT_TRUE(StepUntil([&] { return Clock().dayTimeOut; }, 2));
    // Another locale's words on the clock change nothing: the day's end is the clock's state.
    Clock().AMPMText->text = "nachm.";
    Clock().timerText->text = "21:00";
    Clock().cantEndDay->SetActive(false);
    Queue().SpawnNpc1();
    EXPECT_TRUE(Shown("CantEndDay")) << "the closing-time hint reads the clock's state, not its words";
    ASSERT_TRUE(StepUntil(
        [&] {
            for (NPC_Controller* npc : Alive())
                if (!npc->isInShop) return false;
            return true;
        },
        60))
        << "street customers are sent home";
    StepFor(30);
    for (NPC_Controller* npc : Alive()) EXPECT_TRUE(npc->isInShop) << npc->gameObject().name << " spawned after 9 PM";
    EXPECT_FALSE(Clock().isShopOpen);
}

TEST_F(CustomerTest, ACustomerWithNothingToPayForLeavesTheCounterInsteadOfBlockingIt) {
    StartDay();
    NPC_Controller& first = Shopper(0);
    NPC_Controller& second = Shopper(1);
    first.itemToBuy.clear();  // all its entries came to nothing
    first.GoToCheckout();
    second.GoToCheckout();
    ASSERT_EQ(PlaceOf(first), 0);
    const platform::Ref<NPC_Controller> ref(&first);
    ASSERT_TRUE(StepUntil([&] { return !ref || ref->getOut; }, 30));
    EXPECT_FALSE(Queue().Contains(Queue().npcsInQueue, first));
    EXPECT_EQ(PlaceOf(second), 0) << "the next customer takes the counter";
}

TEST_F(CustomerTest, TheDayEndPromptWaitsUntilNobodyIsInsideNotJustUntilTheQueueIsEmpty) {
    StartDay();
    NPC_Controller& paying = Shopper(0);
    NPC_Controller& browsing = Shopper(1);
    browsing.currentPickupIndex = 0;  // still choosing
    paying.GoToCheckout();
    OpenStore();
    StepFor(7);
    Clock().currentTime = Today(20, 59);
    ASSERT_TRUE(StepUntil([&] { return Clock().dayTimeOut; }, 2));
    EXPECT_TRUE(Shown("CantEndDay"));
    // The one in the queue pays: the queue is empty, but someone is still in the store.
    Serve(paying);
    EXPECT_TRUE(Queue().npcsInQueue.empty());
    EXPECT_FALSE(Shown("EndDayBtn"));
    EXPECT_TRUE(Shown("CantEndDay"));
    // The other gives up and walks out: now the day can end.
    Queue().LeaveShop(browsing);
    browsing.getOut = true;
    EXPECT_TRUE(Shown("EndDayBtn"));
    EXPECT_FALSE(Shown("CantEndDay"));
}

TEST_F(CustomerTest, ServedCustomersFillTheLevelBarAndTheFifthLevelsTheShopUp) {
    StartDay();
    core::GameManager& game = *core::GameManager::Instance;
    const int needed = game.levelData.At(0).MaximumNoOfCustomers;
    ASSERT_GT(needed, 1);
    for (int i = 0; i < needed - 1; ++i) Serve(Shopper(i));
    EXPECT_FLOAT_EQ(game.levelFillImg->FillAmount(), static_cast<float>(needed - 1) / static_cast<float>(needed));
    EXPECT_EQ(Prefs().GetInt("shopLevel"), 0);
    Serve(Shopper(needed));
    EXPECT_EQ(Prefs().GetInt("shopLevel"), 1);
    EXPECT_EQ(Prefs().GetInt(NPCS_Queue_Manager::kServedTodayKey), needed);
    EXPECT_FALSE(Prefs().HasKey(NPCS_Queue_Manager::kServedForLevelKey)) << "the level-up starts the count again";
}

TEST_F(CustomerTest, TheTutorialBringsThreeCustomersOrSevenOnALargerStreet) {
    for (auto [cap, brought] : {std::pair{5, 3}, std::pair{10, 7}}) {
        SCOPED_TRACE(cap);
        Close();
        StartDay();
        Queue().spawncount = cap;
        platform::LogCapture log;
        Queue().SpawnNpcsForTutorial();
        StepFor(15);
        size_t arrivals = 0;
        for (const auto& line : log.Lines()) arrivals += line.text.find("Tutorial customer") != std::string::npos;
        EXPECT_EQ(arrivals, static_cast<size_t>(brought));
    }
}

TEST_F(CustomerTest, DiscardingEmptyBoxesLeavesTheOneInTheHandsAndCostsTenEnergy) {
    StartDay();
    std::vector<shopfloor::InteractableObject*> boxes = engine().FindObjectsOfType<shopfloor::InteractableObject>();
    ASSERT_GE(boxes.size(), 3u);
    for (auto* box : boxes)
        for (platform::GameObject* unit : box->objectCountinBox->gameObject().Children()) engine().Destroy(unit);
    StepFor(0.1);  // the units go at the end of the frame and the boxes count again in the next
    shopfloor::GrabItem& hands = *shopfloor::GrabItem::instance;
    boxes[0]->isSelected = true;
    ASSERT_TRUE(boxes[0]->Interact());
    ASSERT_EQ(hands.HeldBox(), boxes[0]);
    core::CurrencyManager& currency = *core::CurrencyManager::Instance;

    currency.energyTotal = 9;
    Shop().DiscardEmptyBoxes();
    EXPECT_EQ(currency.energyTotal, 9);
    EXPECT_EQ(engine().FindObjectsOfType<shopfloor::InteractableObject>().size(), boxes.size());

    // Exactly the price, through the display's button and the offer's.
    currency.energyTotal = 10;
    platform::LogCapture log;
    ASSERT_TRUE(Press("TrashEmptyBox"));
    ASSERT_TRUE(Shown("DiscardBoxesPanel"));
    ASSERT_TRUE(Press("DiscardEmptyBoxesBtn"));
    Step();
    EXPECT_FALSE(Shown("DiscardBoxesPanel"));
    EXPECT_TRUE(Shown("DiscardResultPanel"));
    EXPECT_EQ(TextOf("DiscardResultText"), "Succesfully Discard " + std::to_string(boxes.size() - 1) + " Empty Boxes");
    ASSERT_TRUE(Press("DiscardResultOk"));
    EXPECT_FALSE(Shown("DiscardResultPanel"));
    EXPECT_EQ(currency.energyTotal, 0);
    const auto left = engine().FindObjectsOfType<shopfloor::InteractableObject>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], boxes[0]) << "the box in the hands stays there";
    EXPECT_TRUE(log.Contains("Succesfully Discard " + std::to_string(boxes.size() - 1) + " Empty Boxes"));
}

}  // namespace
}  // namespace daytest
