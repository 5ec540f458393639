// The delivery queue: countdowns in wall-clock time, skips, the timeline kept across pause,
// quit and restart, and order files read back whatever state they are in.
#include <filesystem>

#include "core/ProductDetailUi.h"
#include "customers/CheckoutManager.h"
#include "customers/CottonCandyManager.h"
#include "day/TimerScript.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "rewards/AdsManager.h"
#include "services/NotificationManager.h"
#include "tests/supply/SupplyFixture.h"

namespace supplytest {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// Each started minute adds 2 energy to a base of 2, held between 2 and 24. 659 s is ten full
// minutes, so 2 + 10 * 2 = 22; 660 s gives 24, and 5000 s stays there. An overdue order, at -3 s,
// still costs the lowest price.
TEST(OrderTimesTest, TheSkipPriceFollowsTheRemainingTimeInMinuteBands) {
    const std::pair<float, int> cases[] = {{-3, 2}, {0, 2}, {59, 2}, {59.9f, 2}, {60, 4}, {119, 4}, {120, 6},
                                           {179, 6}, {180, 8}, {659, 22}, {660, 24}, {5000, 24}};
    for (const auto& [remaining, price] : cases) EXPECT_EQ(Order_Manager::SkipPrice(remaining), price) << remaining;
    EXPECT_EQ(Order_Manager::TimeText(69), "01:09");
    EXPECT_EQ(Order_Manager::TimeText(420), "07:00");
    // Up to four boxes each box adds 20 s: 59, 79, 99, and the 119 s used further down. Larger
    // orders leave that line: five boxes would make 139 but are expected to take 149.
    const std::pair<int, float> times[] = {{1, 59}, {2, 79}, {3, 99}, {5, 149}, {9, 351}, {10, 420}};
    for (const auto& [boxes, seconds] : times) EXPECT_EQ(Order_Manager::DeliverySeconds(boxes), seconds) << boxes;
}

// Bare shelves with nothing ordered: a new day says to order on the laptop; with an order on its
// way it says nothing.
TEST_F(SupplyTest, TheNothingToSellNoticeWaitsWhileAnOrderIsOnItsWay) {
    Start(100);
    day::TimerScript& clock = *day::TimerScript::instance;
    clock.StartDay();
    EXPECT_TRUE(Shown("NoItemsAvailable")) << "bare shelves and nothing ordered";
    // The first notice has to be gone before the second StartDay, or a leftover would pass for a
    // new one.
    StepFor(customers::CheckoutManager::kNoticeSeconds + 0.5);
    ASSERT_FALSE(Shown("NoItemsAvailable"));
    ASSERT_TRUE(Buy(itemsName::Aqua_Men, 1));
    clock.StartDay();
    EXPECT_FALSE(Shown("NoItemsAvailable")) << "an order is on its way";
}

TEST_F(SupplyTest, TheTimerBoxShowsTheSkipPriceAtTheBandBorders) {
    Start(100);
    // With this key set, the order is not taken for the first ever and gets the time of its box
    // count instead of the fixed 15 s.
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 4));  // 119 s
    StepFor(0.5);
    EXPECT_TRUE(Shown("DeliveryTimerBox"));
    EXPECT_EQ(TextOf("DeliveryTimeText"), "01:59");
    EXPECT_EQ(TextOf("SpeedUpText"), "4");
    // 119 s lies in the band priced 4. Sixty seconds later 59 s are left, just under the
    // one-minute border, so the price drops to 2.
    StepFor(60);
    EXPECT_EQ(TextOf("DeliveryTimeText"), "00:59");
    EXPECT_EQ(TextOf("SpeedUpText"), "2");
}

// Queued orders run one after the other: 15 s, then 99 s, so the second is due about 114 s after
// the start. The checks at 16, 113 and 116 s enclose both ends. Had the two counted side by side,
// Balls would be out at 99 s and the check at 113 s would fail.
TEST_F(SupplyTest, OnlyTheFrontOrderCountsDownTheFirstEverTakesFifteenSeconds) {
    Start(200);
    ASSERT_TRUE(Buy(itemsName::Aqua_Men, 3));  // the first order ever: 15 s whatever its size
    ASSERT_TRUE(Buy(itemsName::Balls, 3));     // then by box count: 99 s
    EXPECT_EQ(Orders().orderDetailSo[0].myOrderDetail->fixedTimeOnLine, 15);
    EXPECT_EQ(Orders().orderDetailSo[1].myOrderDetail->fixedTimeOnLine, 99);
    // requiredEnergy is not the skip price: three boxes store 3 here, while SkipPrice for 99 s
    // gives 4.
    EXPECT_EQ(Orders().orderDetailSo[1].myOrderDetail->requiredEnergy, 3);
    StepFor(16);
    EXPECT_EQ(BoxesOf(itemsName::Aqua_Men), 3);
    EXPECT_EQ(BoxesOf(itemsName::Balls), 0);
    StepFor(97);
    EXPECT_EQ(BoxesOf(itemsName::Balls), 0) << "the second countdown began when the first order was out";
    StepFor(3);
    EXPECT_EQ(BoxesOf(itemsName::Balls), 3);
    EXPECT_EQ(Prefs().GetInt("OrderNo"), 2 + 6) << "one per line and one per delivered box";
}

TEST_F(SupplyTest, AnEnergySkipDeliversAtTheNextTickAndCostsThePriceShown) {
    Start(100, 3);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 4));  // 119 s: 4 energy
    StepFor(0.5);
    // A skip that cannot be paid must take nothing, not even the 3 energy there is, and opens the
    // offer instead.
    Orders().SpeedUp();
    EXPECT_EQ(Prefs().GetInt("energy"), 3) << "3 energy do not pay a skip of 4";
    EXPECT_TRUE(Shown("EnergyOfferPanel"));
    // 3 + 1 makes exactly 4, which shows that a balance equal to the price is enough and that it
    // goes down to 0, not below.
    core::CurrencyManager::Instance->AddEnergy(1);  // exactly the price
    Orders().SpeedUp();
    EXPECT_EQ(Prefs().GetInt("energy"), 0);
    // SpeedUp takes the energy, but the boxes come out at a later tick, so time has to pass before
    // they are counted.
    StepFor(1.1);
    EXPECT_EQ(BoxesOf(itemsName::Teddy_Bears), 4);
}

TEST_F(SupplyTest, TheVideoSkipAsksForOfferOneAndItsGrantDelivers) {
    Start(100);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));
    StepFor(0.5);
    Orders().SpeedUpShowRewarded();
    // Asking for the video only records which reward is wanted. The order stays in the queue until
    // SpeedUpGiveReward is called.
    EXPECT_EQ(rewards::AdsManager::Instance->option, Order_Manager::kSkipVideoOption);
    StepFor(1.1);
    EXPECT_EQ(BoxesOf(itemsName::Teddy_Bears), 0) << "no video was watched";
    ASSERT_FALSE(Orders().orderDetailSo.empty());
    // The file path identifies the order a video was shown for, so a reward cannot land on
    // whichever order happens to be in front by then.
    const std::string order = Orders().orderDetailSo.front().path;
    EXPECT_FALSE(Orders().SpeedUpGiveReward(order + "-another")) << "a video shown for another order skips nothing";
    EXPECT_TRUE(Orders().SpeedUpGiveReward(order));
    // No time has passed since the grant, so the order has not been delivered yet. The refusal
    // must come from the skip already being given, not from the order having left the queue.
    EXPECT_FALSE(Orders().SpeedUpGiveReward(order)) << "the skip is paid once";
    StepFor(1.1);
    EXPECT_EQ(BoxesOf(itemsName::Teddy_Bears), 1);
}

TEST_F(SupplyTest, AQuitWithTwoOrdersStoresTheirRunningTotalAndTheReminderFiresWhenBothAreIn) {
    Start(100);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));  // 59 s
    ASSERT_TRUE(Buy(itemsName::Aqua_Men, 2));     // 79 s
    StepFor(0.5);
    // Read right before the pause, so the reminder can be compared to the second: 59 + 79 = 138,
    // when the last order is in, rather than 59, when the first is.
    const platform::DateTime paused = platform::WallClock::Now();
    harness->engine().SetPaused(true);
    const auto* reminder = services::NotificationManager::instance->Find(services::NotificationManager::kDeliveryId);
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->title, Order_Manager::kReminderTitle);
    EXPECT_EQ(reminder->fireTime.SecondsSince(paused), 138);
    EXPECT_NE(services::NotificationManager::instance->Find(1001), nullptr) << "the 48 h reminder stays";
    harness->engine().SetPaused(false);
    EXPECT_TRUE(services::NotificationManager::instance->Scheduled().empty());
    EXPECT_FALSE(Prefs().HasKey("LastTime")) << "a resume makes the saved timeline stale";
    EXPECT_FALSE(Prefs().HasKey("orderDetailSo0"));

    // Dropping the harness is the quit. The stored values are totals from the start of the queue,
    // so the second order holds 59 + 79 = 138 and not its own 79.
    harness.reset();
    Open();
    EXPECT_EQ(Prefs().GetInt("orderDetailSo0"), 59);
    EXPECT_EQ(Prefs().GetInt("orderDetailSo1"), 138);
    EXPECT_EQ(Prefs().GetInt("orderDataJsonSCount"), 2);
    EXPECT_FALSE(Prefs().GetString("LastTime").empty());
}

TEST_F(SupplyTest, AfterARestartEachOrderArrivesWhenItWouldHaveWithoutTheBreak) {
    Start(100);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));  // 59 s
    ASSERT_TRUE(Buy(itemsName::Aqua_Men, 2));     // 79 s
    // The countdown has to be running before countdownStart is read, since every later time is
    // measured from it.
    StepFor(1);
    const platform::DateTime start = Orders().orderDetailSo.front().countdownStart;
    StepFor(10);
    // About 11 s played and 100 s closed make 111 s: past the first order's 59 but short of 138.
    // The second therefore has some 27 s left, within the 60 s limit below. Starting its 79 s
    // afresh at the restart would bring it in at about 190 s.
    RestartAfter(100);  // the first order's time ran out while the game was closed
    EXPECT_EQ(QueueNumbers(), (std::vector<int>{2}));
    EXPECT_EQ(BoxesOf(itemsName::Teddy_Bears), 1) << "delivered at the first tick";
    const bool arrived = harness->StepUntil([&] { return BoxesOf(itemsName::Aqua_Men) == 2; }, 60);
    ASSERT_TRUE(arrived);
    // The second order started when the first was due, 59 s in, and took its 79 s.
    EXPECT_NEAR(static_cast<double>(platform::WallClock::Now().SecondsSince(start)), 138, 2);
    // Once the queue is empty, nothing of it may stay on disk or in the preferences, where a later
    // start could read it as orders still due.
    EXPECT_TRUE(OrderFiles().empty());
    for (const char* key : {"LastTime", "orderDetailSo0", "orderDetailSo1", "orderDataJsonSCount", "order1", "order2"})
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
}

// An order file that cannot be read after the break takes nothing from the orders around it:
// each arrives when it would have had the whole queue come back.
TEST_F(SupplyTest, AnOrderFileLostInTheBreakDoesNotBringTheOthersForward) {
    // One order file to damage, by its place in the queue, and when the orders that are left must
    // arrive.
    struct Case {
        size_t damaged;
        std::vector<std::pair<itemsName, int>> arrivals;  // product, seconds after the first countdown began
    };
    // A lost order still takes up its time. Without the first, Aqua_Men comes at 138 s and not at
    // 79; without the second, Balls comes at 237 s and not at 59 + 99 = 158.
    const Case cases[] = {
        {0, {{itemsName::Aqua_Men, 59 + 79}, {itemsName::Balls, 59 + 79 + 99}}},
        {1, {{itemsName::Teddy_Bears, 59}, {itemsName::Balls, 59 + 79 + 99}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        // The running game has to end before the folder changes, so that its quit saves to its own
        // folder and each case starts with an empty one.
        harness.reset();
        dir = testFolder / ("lost" + std::to_string(c.damaged));
        options.dataDir = dir.string();
        Start(300);
        Prefs().SetInt("firstOrder", 1);
        ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));  // 59 s
        ASSERT_TRUE(Buy(itemsName::Aqua_Men, 2));     // 79 s
        ASSERT_TRUE(Buy(itemsName::Balls, 3));        // 99 s
        StepFor(1);
        const platform::DateTime start = Orders().orderDetailSo.front().countdownStart;
        const std::string damaged = Orders().orderDetailSo[c.damaged].path;
        // The text breaks off in the middle of a key, as a half-written file would. It is written
        // while the game runs, so the case depends on the quit not writing the order files again.
        ASSERT_TRUE(platform::Files::WriteAllText(damaged, "{\"myOrderDetail\":{\"isFurn"));
        RestartAfter(10);
        for (const auto& [product, seconds] : c.arrivals) {
            const int boxes = product == itemsName::Teddy_Bears ? 1 : product == itemsName::Aqua_Men ? 2 : 3;
            // The copies p and b are made because a lambda cannot capture a structured binding
            // such as product before C++20.
            ASSERT_TRUE(harness->StepUntil([&, p = product, b = boxes] { return BoxesOf(p) == b; }, 300));
            EXPECT_NEAR(static_cast<double>(platform::WallClock::Now().SecondsSince(start)), seconds, 2)
                << static_cast<int>(product);
        }
    }
}

// A clock set back while the game was closed: the saved timeline starts when the game does,
// each order keeping its place on it, instead of waiting for the old time to come round.
TEST_F(SupplyTest, AClockSetBackSinceTheQuitDoesNotHoldTheOrdersBack) {
    Start(100);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));  // 59 s
    ASSERT_TRUE(Buy(itemsName::Aqua_Men, 2));     // 79 s
    StepFor(1);
    // The clock now stands an hour before the saved time. Waiting for the old time would take over
    // 3600 s, far past the 200 s limits below.
    RestartAfter(-3600);
    const platform::DateTime back = platform::WallClock::Now();
    ASSERT_TRUE(harness->StepUntil([&] { return BoxesOf(itemsName::Teddy_Bears) == 1; }, 200));
    // The 3 s of tolerance leave room for the second that had already run before the quit.
    EXPECT_NEAR(static_cast<double>(platform::WallClock::Now().SecondsSince(back)), 59, 3);
    ASSERT_TRUE(harness->StepUntil([&] { return BoxesOf(itemsName::Aqua_Men) == 2; }, 200));
    EXPECT_NEAR(static_cast<double>(platform::WallClock::Now().SecondsSince(back)), 59 + 79, 3);
}

TEST_F(SupplyTest, TheFrontOrderKeepsItsTimeRunBeforeTheQuit) {
    Start(100);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));  // 59 s
    StepFor(1);
    const platform::DateTime start = Orders().orderDetailSo.front().countdownStart;
    StepFor(30);
    // About 31 s played and 5 s closed leave some 23 s. A countdown begun again at the restart
    // would end near 95 s and miss the expected 59.
    RestartAfter(5);
    ASSERT_TRUE(harness->StepUntil([&] { return BoxesOf(itemsName::Teddy_Bears) == 1; }, 60));
    EXPECT_NEAR(static_cast<double>(platform::WallClock::Now().SecondsSince(start)), 59, 2);
}

TEST_F(SupplyTest, AQuitWhileTheBoxesComeOutDeliversThemOnce) {
    Start(100);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 3));  // the first order: 15 s
    // Stopping at the first box catches the delivery halfway, with the order partly handed out at
    // the quit.
    ASSERT_TRUE(harness->StepUntil([&] { return BoxesOf(itemsName::Teddy_Bears) > 0; }, 20));
    harness->Step();  // the second box is still to come out
    RestartAfter(60);
    StepFor(3);
    // Exactly 3 rules out both mistakes: dropping the boxes still to come, and delivering the
    // whole order again on top of those already out.
    EXPECT_EQ(BoxesOf(itemsName::Teddy_Bears), 3) << "and an older version's clean-up leaves bought boxes alone";
    EXPECT_TRUE(Orders().orderDetailSo.empty());
}

TEST_F(SupplyTest, SavedOrdersComeBackInTheOrderTheyWereBought) {
    Start(200);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Balls, 1));
    ASSERT_TRUE(Buy(itemsName::Aqua_Men, 1));
    ASSERT_TRUE(Buy(itemsName::Beanie_Babies, 1));
    // The folder lists files by name; give the last order the name that lists first.
    const auto folder = platform::DataFolder::Path() / Order_Manager::kFolder;
    const std::string last = Orders().orderDetailSo[2].path;
    // Loading by file name would now give 3 first. The expected 1, 2, 3 can only come from what
    // the files hold.
    std::filesystem::rename(last, folder / "MyDataAsset_00000000-0000-4000-8000-000000000000.json");
    RestartAfter(0);
    EXPECT_EQ(QueueNumbers(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SupplyTest, BrokenOrderFilesAreSkippedAndTheOthersLoad) {
    Start(200);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Balls, 1));
    const auto folder = platform::DataFolder::Path() / Order_Manager::kFolder;
    const std::string good = platform::Files::ReadAllText(Orders().orderDetailSo[0].path).value();
    // Swaps the first match in the good file. The searched text must be there: otherwise find
    // gives npos and replace throws, so a change in the file format shows up at once.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The first five are not a usable order as JSON. The last three parse well and differ from the
    // good file in one value each: an unknown product, a toy marked as furniture, and an order
    // number of 0.
    const std::pair<const char*, std::string> broken[] = {
        {"empty", ""},
        {"cut", good.substr(0, good.size() / 2)},
        {"notjson", "order, please"},
        {"null", R"({"myOrderDetail":null})"},
        {"array", "[1,2]"},
        {"product", with("\"orderName\":3", "\"orderName\":99")},
        {"furniture", with("\"isFurniture\":false", "\"isFurniture\":true")},
        {"number", with("\"orderNo\":1", "\"orderNo\":0")},
    };
    for (const auto& [name, text] : broken)
        ASSERT_TRUE(platform::Files::WriteAllText(folder / (std::string("MyDataAsset_") + name + ".json"), text));
    // A way out of the folder is not followed.
    std::filesystem::create_symlink(dir / "elsewhere.json", folder / "MyDataAsset_link.json");
    // The link's target is a well-formed order with number 7, so following the link would show as
    // a 7 in the queue. Broken contents cannot be the reason it is left out.
    ASSERT_TRUE(platform::Files::WriteAllText(dir / "elsewhere.json", with("\"orderNo\":1", "\"orderNo\":7")));
    LogCapture log;
    RestartAfter(0);
    EXPECT_EQ(QueueNumbers(), (std::vector<int>{1}));
    // Each skipped file must be named in the log as an error, so a lost order can be traced to its
    // file.
    for (const auto& [name, text] : broken)
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("MyDataAsset_") + name + ".json")) << name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MyDataAsset_link.json"));
}

TEST_F(SupplyTest, AnOrderFileWithCountsOutOfRangeIsMendedNotDropped) {
    Start(200);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Balls, 1));
    const std::string path = Orders().orderDetailSo[0].path;
    std::string text = platform::Files::ReadAllText(path).value();
    // 14 is the length of the searched text, quotes and colon included. The rest of the file stays
    // valid, so only the count of 500 is out of range, and it is brought down to 10.
    text.replace(text.find("\"itemsCount\":1"), 14, "\"itemsCount\":500");
    ASSERT_TRUE(platform::Files::WriteAllText(path, text));
    RestartAfter(0);
    ASSERT_EQ(Orders().orderDetailSo.size(), 1u);
    EXPECT_EQ(Orders().orderDetailSo[0].myOrderDetail->itemsCount, 10);
}

TEST_F(SupplyTest, ADeletedOrderFolderLeavesAnEmptyQueue) {
    Start(200);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Balls, 1));
    // The game has to be closed before the folder goes, so the quit still saves a timeline for an
    // order whose file is then missing. The next start must cope with that mismatch.
    harness.reset();
    platform::Files::DeleteFolder(dir / Order_Manager::kFolder);
    RestartAfter(0);
    EXPECT_TRUE(Orders().orderDetailSo.empty());
    EXPECT_EQ(Prefs().GetInt("pendingOrders"), 0);
}

// A box of cotton candy bottles is bought on the cart's tab like any product: its order and, once
// delivered, the box itself come back after a restart (they were dropped as unknown goods).
TEST_F(SupplyTest, ABottleOrderAndItsDeliveredBoxOutlastARestart) {
    Start(100);
    Prefs().SetInt(customers::CottonCandyManager::kUnlockedKey, 1);
    // The restart lets the game load with the unlock already set, before the bottle's card is
    // looked up.
    RestartAfter(0);
    core::ProductDetailUi* bottles = nullptr;
    for (auto* card : harness->engine().FindObjectsOfType<core::ProductDetailUi>(true))
        if (card->myItemData && card->myItemData->itemName == itemsName::Candy_MixFruits) bottles = card;
    ASSERT_NE(bottles, nullptr);
    bottles->AddToCart();
    ASSERT_TRUE(Cart().Buyitems());
    StepFor(1);
    RestartAfter(5);
    ASSERT_EQ(Orders().orderDetailSo.size(), 1u) << "the bottle order is still on its way";
    // The skip is granted directly, with no video asked for, to get a delivered box without
    // waiting out the countdown.
    ASSERT_TRUE(Orders().SpeedUpGiveReward(Orders().orderDetailSo.front().path));
    ASSERT_TRUE(harness->StepUntil([&] { return BoxesOf(itemsName::Candy_MixFruits) == 1; }, 5));
    // The first restart carried the order and this one carries the box: two separate saves, both
    // of which must know the product.
    RestartAfter(5);
    EXPECT_EQ(BoxesOf(itemsName::Candy_MixFruits), 1) << "the delivered box of bottles is still there";
}

}  // namespace
}  // namespace supplytest
