// Real customers served at the counter the way a player serves them, in script lines only: the
// bot's first morning stocks the shelves, opens the store and takes the counter (Use counter);
// then each customer's goods are tapped on the counter, its note or card is tapped, the change
// is built in the drawer or the bill typed on the terminal, and the money is checked to the cent
// against what the customer carries at the shelves' prices.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "platform/ContentFolder.h"
#include "platform/Log.h"
#include "platform/WorldState.h"
#include "runner/PlayerBot.h"
#include "runner/Script.h"
#include "startup/GameScenes.h"
#include "tests/support/GameWorld.h"

namespace {

using Json = platform::WorldState::Json;

long Cents(double amount) {
    return std::lround(amount * 100);
}

class CounterSaleScriptTest : public testworld::GameWorld {
protected:
    int Play(const std::string& lines) { return PlayScript(lines); }
    int PlayFile(const char* file) { return Play(BotScript(file)); }
    Json Section(const char* name) { return platform::WorldState::SectionOf(engine(), name); }
    long Stored(const char* key) { return Cents(Prefs().GetFloat(key, 0)); }
    std::string Press(const std::vector<std::string>& keys) {
        std::string lines;
        for (const std::string& key : keys) lines += "press " + key + "\nwait 0.1\n";
        return lines;
    }

    // The bill and the sale's profit of what the customer carries, at the shelves' prices.
    std::pair<long, long> Expected(const Json& customer) {
        long bill = 0, profit = 0;
        const Json shelves = Section("shelves");
        for (const Json& want : customer["wants"]) {
            const std::string product = want["product"];
            const int units = want["count"];
            long price = -1;
            for (const Json& row : shelves)
                if (row["product"] == product) price = Cents(row["price"].get<double>());
            const core::ItemData* item = nullptr;
            for (const core::ItemData& i : core::GameManager::Instance->itemData)
                if (core::ItemsNameFromText(product) == i.itemName && !i.isDecorItem && !i.isFurniture) item = &i;
            EXPECT_GE(price, 0) << product << " sells from no shelf";
            EXPECT_NE(item, nullptr) << product;
            if (!item) continue;
            bill += units * price;
            profit += units * (price - Cents(item->cost));
        }
        return {bill, profit};
    }

    Json QueuePlaceOf(const std::string& name) {
        for (const Json& c : Section("customers"))
            if (c["name"] == name) return c["queuePlace"];
        return nullptr;
    }
    Json CustomerAtCounter() {
        const Json counter = Section("counter");
        for (const Json& c : Section("customers"))
            if (c["name"] == counter["customer"]) return c;
        return nullptr;
    }
};

TEST_F(CounterSaleScriptTest, CustomersPayByCashAndCardThroughTheCounterViewToTheCent) {
    platform::LogCapture log;
    engine().LoadScene(startup::FirstSceneName());
    Step();
    ASSERT_EQ(Play(TestScript("stocked_morning.txt")), 0);
    EXPECT_TRUE(Shown("LeaveCheckoutBtn") || !Shown("CheckoutBtn")) << "the counter view is on";

    int cashSales = 0, cardSales = 0;
    for (int served = 0; served < 8 && (cashSales == 0 || cardSales == 0); ++served) {
        ASSERT_TRUE(StepUntil([&] { return !CustomerAtCounter().is_null(); }, 200)) << "nobody came to the counter";
        const Json customer = CustomerAtCounter();
        const std::string name = customer["name"];
        const auto [bill, profit] = Expected(customer);
        const long cash = Stored("cash"), income = Stored("oneDayIncome"), dayProfit = Stored("totalProfitOneDay"),
                   allTime = Stored("totalProfitAllTime"), other = Stored("othercost");
        const int servedBefore = Prefs().GetInt("totalCustomersEntertained");

        std::string next;  // the first in the queue behind the counter
        for (const Json& c : Section("customers"))
            if (c["queuePlace"] == 1) next = c["name"];

        // A level reached holds the counter until its panel is closed, as a player would.
        if (Shown("ClaimRewardBtn")) {
            ASSERT_EQ(Play("press ClaimRewardBtn\nwait 0.5\n"), 0);
        }

        // Scan: each tap on a slot scans the unit lying there, once.
        const int units = Section("counter")["onCounter"];
        ASSERT_GT(units, 0);
        for (int slot = 0; slot < units; ++slot)
            ASSERT_EQ(Play("tap-object CounterSlot" + std::to_string(slot) + "\nwait 0.25\n"), 0);
        Json counter = Section("counter");
        EXPECT_EQ(counter["onCounter"], 0);
        EXPECT_EQ(counter["scanned"], units);
        EXPECT_EQ(Cents(counter["bill"].get<double>()), bill) << name;
        EXPECT_EQ(Stored("cash"), cash) << "nothing is counted before the payment";
        EXPECT_EQ(Stored("totalProfitOneDay"), dayProfit);

        ASSERT_TRUE(StepUntil([&] { return !Section("counter")["payment"].is_null(); }, 3));
        const bool byCash = Section("counter")["payment"] == "cash";
        long excess = 0;
        if (byCash) {
            ASSERT_EQ(Play("tap-object CustomerCash\nwait 0.2\n"), 0);
            counter = Section("counter");
            ASSERT_TRUE(counter["drawerOpen"].get<bool>());
            const long due = Cents(counter["due"].get<double>());
            if (due > 0) {
                // Too little change is refused and nothing is paid.
                ASSERT_EQ(Play("press CashConfirm\nwait 0.3\n"), 0);
                EXPECT_EQ(Stored("cash"), cash);
                EXPECT_TRUE(Section("counter")["drawerOpen"].get<bool>());
            }
            // The first cash customer gets a dollar too many: accepted, and the dollar is the
            // day's other cost.
            excess = cashSales == 0 ? 100 : 0;
            ASSERT_EQ(Play(Press(runner::PlayerBot::ChangePresses(static_cast<int>(due + excess)))), 0);
            EXPECT_EQ(Cents(Section("counter")["given"].get<double>()), due + excess);
            ASSERT_EQ(Play("press CashConfirm\n"), 0);
            ++cashSales;
        } else {
            ASSERT_EQ(Play("tap-object CustomerCard\nwait 0.2\n"), 0);
            ASSERT_TRUE(Shown("CardTerminal"));
            // A cent too much is refused; the typed bill is accepted.
            ASSERT_EQ(Play(Press(runner::PlayerBot::CardPresses(static_cast<int>(bill + 1))) + "press KeyOk\nwait 0.3\n"), 0);
            EXPECT_EQ(Stored("cash"), cash);
            ASSERT_EQ(Play("press KeyClear\n" + Press(runner::PlayerBot::CardPresses(static_cast<int>(bill))) +
                           "press KeyOk\n"),
                      0);
            ++cardSales;
        }
        // Accepted: the whole sale's money in one step, to the cent.
        EXPECT_EQ(Stored("cash"), cash + bill - excess) << name;
        EXPECT_EQ(Stored("oneDayIncome"), income + bill);
        EXPECT_EQ(Stored("totalProfitOneDay"), dayProfit + profit);
        EXPECT_EQ(Stored("totalProfitAllTime"), allTime + profit);
        EXPECT_EQ(Section("leaderboard")["best"], (allTime + profit) / 100) << "the same sale's total, in dollars";
        EXPECT_EQ(Stored("othercost"), other + excess);
        EXPECT_EQ(Prefs().GetInt("totalCustomersEntertained"), servedBefore + 1)
            << "served in the same step as the money: a quit now loses neither";

        // The customer leaves with its bag and the next in the queue moves up to the counter; the
        // counter no longer tells the change of a sale that is over.
        ASSERT_TRUE(StepUntil([&] { return Section("counter")["customer"] != name; }, 6)) << name << " stays";
        EXPECT_EQ(Cents(Section("counter")["due"].get<double>()), 0);
        EXPECT_EQ(Cents(Section("counter")["given"].get<double>()), 0);
        bool gone = true;
        for (const Json& c : Section("customers"))
            if (c["name"] == name) gone = c["phase"] == "leaving";
        EXPECT_TRUE(gone) << name;
        if (!next.empty()) {
            EXPECT_TRUE(StepUntil([&] { return QueuePlaceOf(next) == Json(0); }, 20)) << next << " does not move up";
        }
    }
    EXPECT_GT(cashSales, 0);
    EXPECT_GT(cardSales, 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

}  // namespace
