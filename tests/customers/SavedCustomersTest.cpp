// Customers with goods across a quit: who is kept, what comes back (the same customers in the
// same order with the same goods and bill, nothing more), the file gone once they are back,
// coming back to the app, bad files, and the evening's end held for a queue brought back.
#include <gtest/gtest.h>

#include "customers/CheckOutPoint.h"
#include "customers/CheckoutCustomersFile.h"
#include "customers/CheckoutManager.h"
#include "customers/SaveCheckoutCustomerData.h"
#include "day/DayLog.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/WorldState.h"
#include "tests/customers/ShoppersFixture.h"

namespace daytest {
namespace {

namespace fs = std::filesystem;
using core::itemsName;
using customers::CheckoutCustomersFile;
using customers::CheckoutManager;
using customers::CounterGoods;
using customers::CustomerData;
using customers::SaveCheckoutCustomerData;

// What a player sees of a waiting customer: its looks and the goods it will pay for.
struct Seen {
    std::string look;
    std::vector<std::pair<itemsName, int>> goods;
    // Compares the look and then the goods entry by entry, so the same goods in another order
    // count as different.
    bool operator==(const Seen&) const = default;
};

// The tests reach a restore in two ways: customers made with Carrying() and then a restart or a
// pause, or a file put in place with WriteFile() before the scene loads.
class SavedCustomersTest : public ShoppersTest {
protected:
    fs::path File() { return platform::DataFolder::Path() / CheckoutCustomersFile::kFileName; }

    // Goods come from GoodsToPay() and not from itemToBuy, so an entry the customer has not
    // reached yet does not show up.
    static Seen SeenOf(const NPC_Controller& npc) {
        Seen seen{npc.mySkinName, {}};
        for (const CounterGoods& g : npc.GoodsToPay()) seen.goods.emplace_back(g.product, g.unitCount);
        return seen;
    }
    // Everyone inside, the counter first, then the queue's places, then the rest.
    std::vector<NPC_Controller*> InsideInOrder() {
        std::vector<NPC_Controller*> out;
        auto add = [&](NPC_Controller* npc) {
            // Skips null and anyone already listed. A customer at a checkout place can also be in
            // npcsinShop, and the first find sets its position in the order.
            if (npc && std::find(out.begin(), out.end(), npc) == out.end()) out.push_back(npc);
        };
        for (const auto& place : Queue().CheckOutPointsList)
            if (place->isOccupied) add(place->occupant.Get());
        for (const auto& npc : Queue().npcsinShop) add(npc.Get());
        return out;
    }
    // The result is plain values, so it can be kept over Restart() and compared with the customers
    // of the new scene.
    std::vector<Seen> SeenInside() {
        std::vector<Seen> out;
        for (NPC_Controller* npc : InsideInOrder()) out.push_back(SeenOf(*npc));
        return out;
    }
    void WriteFile(const std::string& text) { ASSERT_TRUE(platform::Files::WriteAllText(File(), text)); }
    // The default position is the spot where Carrying() puts its customers, inside the store.
    static CustomerData Record(itemsName product, int units, float x = 0, float z = -4) {
        CustomerData r;
        r.itemToBuy = {{product, units}};
        r.position = {x, 0, z};
        r.isInShop = r.canCheckOut = r.onlyOnce = true;
        return r;
    }
};

TEST_F(SavedCustomersTest, AQuitKeepsTheQueueAndTheShopperWithGoodsTheirOrderGoodsAndBill) {
    StartDay(2);
    Stock(3);
    const std::vector<ShelfDetails*> rows = StockedRows();
    ASSERT_GE(rows.size(), 3u);
    NPC_Controller& first = Carrying(1, {{rows[0], 2}});
    NPC_Controller& second = Carrying(4, {{rows[1], 1}, {rows[2], 3}});
    // Still shopping: one entry taken, one never reached (never billed, never kept).
    NPC_Controller& shopper = Carrying(7, {{rows[1], 1}, {rows[2], 0}});
    first.GoToCheckout();
    second.GoToCheckout();
    ASSERT_TRUE(first.isCheckOutpoint);
    // The first is half scanned at the counter.
    first.once = true;
    CheckoutManager& checkout = *CheckoutManager::Instance;
    // Checkout is begun by hand so the quit falls at a known point: two units in the tray, one of
    // them scanned.
    checkout.BeginCheckout(first);
    ASSERT_EQ(checkout.itemsInTray, 2);
    ASSERT_TRUE(checkout.CollectObject(*checkout.itemsInCounter.front()));
    // Taken after the scan, and the first customer is still expected with both units, since
    // nothing has been paid.
    const std::vector<Seen> before = SeenInside();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[2], (Seen{shopper.mySkinName, {{rows[1]->shelfData.myitemName, 1}}}));
    // Includes goods that customers carry: TakeOff() took them from the rows, and the same total
    // must come out after the restart.
    const int units = day::DayLog::UnitsInStore(engine());
    // A copy and not a reference, because the scene that owns the ledger ends with the restart.
    const day::DayLog::Ledger ledger = day::DayLog::Instance->Today();
    const float cash = Prefs().GetFloat("cash");
    Step();

    Restart();
    StartGameScene();
    // The queue must reach 3 as well: the one who was still shopping comes back as a paying
    // customer and joins it.
    ASSERT_TRUE(StepUntil([&] { return Queue().CustomersInside() == 3 && Queue().npcsInQueue.size() == 3; }, 5));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(day::DayLog::UnitsInStore(engine()), units) << "the goods the customers carried are back with them";
    const day::DayLog::Ledger& today = day::DayLog::Instance->Today();
    EXPECT_EQ(today.unitsStart, ledger.unitsStart) << "the same day goes on, its goods all there";
    EXPECT_EQ(today.unitsSold, ledger.unitsSold);
    // Everyone is inside sooner than everyone is in place, so the order gets up to 20 seconds to
    // settle.
    ASSERT_TRUE(StepUntil([&] { return SeenInside() == before; }, 20)) << "the same customers, in the same order";
    for (NPC_Controller* npc : InsideInOrder()) EXPECT_TRUE(npc->canCheckOut) << "everyone comes back to pay";
    // The dump lists them as the customers they are, with what they carry.
    int listed = 0, carried = 0;
    for (const auto& customer : platform::WorldState::SectionOf(engine(), "customers"))
        if (customer["phase"] != "street") ++listed, carried += customer["carrying"].get<int>();
    EXPECT_EQ(listed, 3);
    // Two for the first customer, 1 + 3 for the second and 1 for the shopper, whose unreached
    // entry adds nothing.
    EXPECT_EQ(carried, 2 + 4 + 1);
    EXPECT_EQ(platform::WorldState::SectionOf(engine(), "customerLists")["npcsInQueue"], 3);
    // The counter's customer hands over every unit again, the one scanned before the quit included.
    CheckoutManager& again = *CheckoutManager::Instance;
    NPC_Controller* atCounter = InsideInOrder().front();
    // The customer may still be on its way, so the tray is read once the checkout has taken it on.
    ASSERT_TRUE(StepUntil([&] { return again.npc.Get() == atCounter; }, 30));
    EXPECT_EQ(again.itemsInTray, 2);
    // Each price is turned into whole cents before it is multiplied, so the sum has no float
    // error. Two units at 1.25 give 125 * 2 = 250.
    customers::Cents expected = 0;
    for (const auto& [product, count] : before[0].goods)
        expected += customers::PaymentRules::ToCents(core::GameManager::Instance->itemData[static_cast<size_t>(product)].price) * count;
    // Collecting is what empties the counter list, so the loop goes on until each unit has been
    // scanned. The short wait lets each one finish before the next.
    while (!again.itemsInCounter.empty()) {
        ASSERT_TRUE(again.CollectObject(*again.itemsInCounter.front()));
        StepFor(0.25);
    }
    EXPECT_EQ(again.BillCents(), expected);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), cash) << "nothing was paid yet";
}

TEST_F(SavedCustomersTest, WhoIsKept) {
    StartDay(2);
    Stock(2);
    const std::vector<ShelfDetails*> rows = StockedRows();
    ASSERT_GE(rows.size(), 2u);
    NPC_Controller& queued = Carrying(1, {{rows[0], 1}});
    queued.GoToCheckout();
    NPC_Controller& shopping = Carrying(2, {{rows[1], 2}, {rows[0], 0}});
    NPC_Controller& paid = Carrying(3, {{rows[1], 1}});
    paid.GoToCheckout();
    // This customer went to the checkout like the queued one. Having its goods paid for is the one
    // difference, and it must be enough to leave it out.
    paid.GoodsPaidFor();
    NPC_Controller& emptyHanded = Carrying(5, {{rows[0], 0}});
    // Straight from the pool and never joined to the shop. Its entry is marked as not taken, as
    // for a customer who has yet to come in.
    NPC_Controller* street = Queue().GetPooledNPC({0, 0, -20}, platform::Quaternion::Identity());
    street->itemToBuy = {{rows[0]->shelfData.myitemName, 1, false}};
    struct Case {
        const char* who;
        const NPC_Controller* npc;
        bool kept;
        int units;
    };
    for (const Case& c : {Case{"queued", &queued, true, 1}, Case{"shopping with goods", &shopping, true, 2},
                          Case{"already paid", &paid, false, 0}, Case{"inside with nothing", &emptyHanded, false, 0},
                          Case{"on the street", street, false, 0}}) {
        SCOPED_TRACE(c.who);
        CustomerData record;
        EXPECT_EQ(SaveCheckoutCustomerData::RecordOf(*c.npc, record), c.kept);
        // A record is looked into only if RecordOf() accepted the customer.
        if (!c.kept) continue;
        EXPECT_EQ(record.Units(), c.units);
        // The shopping customer has two entries but took from one, so its record must hold one
        // entry and the index must be 1, past the end of the list.
        EXPECT_EQ(record.currentPickupIndex, static_cast<int>(record.itemToBuy.size())) << "only what it took";
    }
}

TEST_F(SavedCustomersTest, PauseWritesTheFileAndComingBackDeletesItSoNobodyReturnsTwice) {
    StartDay(2);
    Stock(1);
    NPC_Controller& npc = Carrying(1, {{StockedRows().at(0), 2}});
    npc.GoToCheckout();
    engine().SetPaused(true);
    ASSERT_TRUE(fs::exists(File()));
    // The second argument is the most customers to accept. Five leaves room to notice if more than
    // the one expected had been written.
    const auto saved = CheckoutCustomersFile::FromText(*platform::Files::ReadAllText(File()), 5);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Units(), 2);
    engine().SetPaused(false);
    EXPECT_FALSE(fs::exists(File())) << "a crash after this customer is served would bring it back to pay again";
    // Served and gone, then the app quits: nobody comes back.
    Queue().CountServed();
    // The customer is taken through the end of a sale by hand: counted as served, goods paid for,
    // then away from the counter. The restart below therefore has nobody to save.
    npc.GoodsPaidFor();
    npc.LeaveCounter(npc.gameObject().Position());
    Restart();
    StartGameScene();
    EXPECT_EQ(Queue().CustomersInside(), 0);
}

TEST_F(SavedCustomersTest, ASaveDuringTheRestoreKeepsThoseNotYetBack) {
    SeedReturningPlayer(500, 100, 2);
    WriteFile(CheckoutCustomersFile::ToText(
        {Record(itemsName::Balls, 1), Record(itemsName::Teddy_Bears, 2), Record(itemsName::Aqua_Men, 3)}));
    // Loads the scene directly and steps it, so the test can stop halfway through the restore.
    engine().LoadScene("level0");
    Step();
    // Two pending out of three means one is back. Instance is checked first because it may not
    // exist yet in the first steps.
    ASSERT_TRUE(StepUntil([&] { return SaveCheckoutCustomerData::Instance && SaveCheckoutCustomerData::Instance->PendingRestores() == 2; }, 2));
    EXPECT_EQ(Queue().CustomersInside(), 3) << "those still to come back count as inside";
    engine().SetPaused(true);
    const auto saved = CheckoutCustomersFile::FromText(*platform::Files::ReadAllText(File()), 5);
    ASSERT_EQ(saved.size(), 3u);
    // The units 1, 2 and 3 add up to 6 whatever order the records are in, so one lost or written
    // twice would show.
    EXPECT_EQ(saved[0].Units() + saved[1].Units() + saved[2].Units(), 6);
}

TEST_F(SavedCustomersTest, BadRecordsAreDroppedOneByOne) {
    const std::string good = R"({"itemToBuy": [{"itemName": 1, "unitCount": 2}], "position": {"x": 1, "y": 0, "z": -3}})";
    struct Case {
        const char* what;
        std::string text;
        size_t kept;
        int dropped;
    };
    // Each text is a whole file, read with a limit of 2 customers. Text with no readable list
    // counts 0 dropped, since there are no records to refuse. Three good records keep 2 and drop
    // 1.
    const Case cases[] = {
        {"not JSON", "{\"customers\": [", 0, 0},
        {"no list", R"({"customers": 3})", 0, 0},
        {"a good record", "{\"customers\": [" + good + "]}", 1, 0},
        {"not a record", "{\"customers\": [7, " + good + "]}", 1, 1},
        {"carries nothing", R"({"customers": [{"itemToBuy": []}]})", 0, 1},
        {"unknown product", R"({"customers": [{"itemToBuy": [{"itemName": 99, "unitCount": 1}]}]})", 0, 1},
        {"negative product", R"({"customers": [{"itemToBuy": [{"itemName": -1, "unitCount": 1}]}]})", 0, 1},
        // A candy taken at the cart is carried to the counter like any good.
        {"cotton candy", R"({"customers": [{"itemToBuy": [{"itemName": 33, "unitCount": 1}]}]})", 1, 0},
        {"no units", R"({"customers": [{"itemToBuy": [{"itemName": 1, "unitCount": 0}]}]})", 0, 1},
        {"a huge count", R"({"customers": [{"itemToBuy": [{"itemName": 1, "unitCount": 2000000000}]}]})", 0, 1},
        {"listed twice",
         R"({"customers": [{"itemToBuy": [{"itemName": 1, "unitCount": 1}, {"itemName": 1, "unitCount": 1}]}]})", 0, 1},
        {"far outside", R"({"customers": [{"itemToBuy": [{"itemName": 1, "unitCount": 1}], "position": {"x": 1e30}}]})",
         0, 1},
        {"more than the places", "{\"customers\": [" + good + "," + good + "," + good + "]}", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a value no case expects, so a call that left it unset would fail even where 0
        // is right.
        int dropped = -1;
        const auto kept = CheckoutCustomersFile::FromText(c.text, 2, &dropped);
        EXPECT_EQ(kept.size(), c.kept);
        EXPECT_EQ(dropped, c.dropped);
    }
    // What only changes a customer's looks is mended, not refused.
    auto looks = CheckoutCustomersFile::FromText(
        R"({"customers": [{"itemToBuy": [{"itemName": 1, "unitCount": 1}], "textureIndex": 400,
            "rotaion": {"x": 0, "y": 0, "z": 0, "w": 0}, "currentPickupIndex": 9}]})",
        2);
    ASSERT_EQ(looks.size(), 1u);
    // 400 falls back to the first texture. The all-zero rotation is no valid quaternion and
    // becomes one with w = 1, and pickup index 9 is brought down to 1, the number of entries.
    EXPECT_EQ(looks[0].textureIndex, 0);
    EXPECT_FLOAT_EQ(looks[0].rotaion.w, 1);
    EXPECT_EQ(looks[0].currentPickupIndex, 1);
}

TEST_F(SavedCustomersTest, TheFileIsWrittenWithEveryMemberInOrder) {
    const std::string text = CheckoutCustomersFile::ToText({Record(itemsName::Balls, 2)});
    // The ordered parser keeps the keys as they stand in the file. The plain json type would sort
    // them, and the order could not be checked.
    const auto doc = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc["customers"][0].items()) keys.push_back(key);
    // These strings are the file's format, odd spellings included. Changing one would leave files
    // already saved with a key that no longer matches.
    EXPECT_EQ(keys, (std::vector<std::string>{"randomobj", "textureIndex", "hairIndex", "itemToBuy", "position",
                                              "rotaion", "checkoutQueueIndex", "currentPickupIndex", "randomMat",
                                              "isInShop", "canCheckOut", "onlyOnce", "isCheckOutpoint", "randomHair",
                                              "randomShoes", "randomBaerd", "randomheadPhones", "randomsunGlass"}));
    EXPECT_NE(text.find('\n'), std::string::npos) << "written with indentation";
}

TEST_F(SavedCustomersTest, ABadFileBringsBackOnlyItsSoundRecordsAndIsDeleted) {
    SeedReturningPlayer(500, 100, 2);
    // The bad record comes first, so the sound one after it must survive the refusal, and the
    // warning must name index 0.
    WriteFile(R"({"customers": [{"itemToBuy": [{"itemName": 99, "unitCount": 1}]},
                                {"itemToBuy": [{"itemName": 1, "unitCount": 2}], "position": {"x": 0, "y": 0, "z": -4}}]})");
    // Must exist before the scene starts, because the warning is logged while the file is read
    // during start-up.
    platform::LogCapture capture;
    StartGameScene();
    EXPECT_EQ(Queue().CustomersInside(), 1);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, "customer 0 is not restored"));
}

TEST_F(SavedCustomersTest, AQueueBroughtBackAfterNinePmHoldsTheDaysEnd) {
    SeedReturningPlayer(500, 100, 2);
    // Written before the scene starts, so the day is already timed out when the customer is
    // brought back.
    Prefs().SetInt(TimerScript::kDayTimeOutKey, 1);
    WriteFile(CheckoutCustomersFile::ToText({Record(itemsName::Balls, 1)}));
    StartGameScene();
    StepFor(2);
    ASSERT_EQ(Queue().CustomersInside(), 1);
    // Two seconds have passed with the day timed out, so the one customer inside is what keeps the
    // button hidden.
    EXPECT_FALSE(Shown("EndDayBtn")) << "End day with a customer waiting to pay";
    NPC_Controller* npc = InsideInOrder().front();
    Queue().CountServed();
    npc->GoodsPaidFor();
    npc->LeaveCounter(npc->gameObject().Position());
    // The button is looked at again after a step, once the scene has had a chance to notice the
    // empty shop.
    Step();
    EXPECT_TRUE(Shown("EndDayBtn")) << "once it has gone the day can end";
}

}  // namespace
}  // namespace daytest
