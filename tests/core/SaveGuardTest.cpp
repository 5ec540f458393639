// A game that cannot save says so at once and takes nothing it could not keep: the store
// closes, no sale is taken and nothing is bought until saving works again, and then what was
// shown as done is on the disk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/SaveGuard.h"
#include "core/SavedGame.h"
#include "day/StoreClock.h"
#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "platform/WorldState.h"
#include "runner/PlayerBot.h"
#include "startup/GameScenes.h"
#include "tests/support/GameWorld.h"

namespace {

namespace fs = std::filesystem;
using Json = platform::WorldState::Json;

constexpr const char* kOpenTheStore =
    "walk-to OpenClosedBoard\naim OpenClosedBoard\nwait 0.3\npress shopOpenCloseBtn\nwait 0.3\n";

class SaveGuardTest : public testworld::GameWorld {
protected:
    // A file where the save folder should be: nothing can be written into it, whoever runs the
    // game (a folder without write permission does not stop the superuser).
    void Block(const char* folder) {
        const fs::path path = dir / folder;
        if (fs::exists(path)) fs::rename(path, dir / (std::string(folder) + ".kept"));
        ASSERT_TRUE(platform::Files::WriteAllText(path, "in the folder's place"));
    }
    void Unblock(const char* folder) {
        const fs::path path = dir / folder;
        fs::remove(path);
        if (fs::exists(dir / (std::string(folder) + ".kept"))) fs::rename(dir / (std::string(folder) + ".kept"), path);
    }
    bool StoreOpen() { return day::StoreClock::Instance && day::StoreClock::Instance->StoreOpen(); }
    Json Section(const char* name) { return platform::WorldState::SectionOf(engine(), name); }
    long StoredCents(const char* key) { return std::lround(Prefs().GetFloat(key, 0) * 100); }
};

// A save folder that cannot be written is noticed at start, before any play: the notice shows
// and the board does not open the store; once the folder can be written the notice goes and the
// board opens it.
TEST_F(SaveGuardTest, ASaveFolderThatCannotBeWrittenIsNoticedAtStartAndTheStoreStaysClosed) {
    for (const char* folder : {core::SavedGame::kShelfFolder, core::SavedGame::kOrderFolder}) {
        SCOPED_TRACE(folder);
        harness.reset();
        dir = testFolder / (std::string("blocked-") + folder);
        options.dataDir = dir.string();
        fs::create_directories(dir);
        Block(folder);
        SeedReturningPlayer(40);
        StartGameScene();
        EXPECT_TRUE(Shown("SaveFailedNotice"));
        EXPECT_EQ(Section("saves")["blocked"], true);
        EXPECT_EQ(PlayScript(kOpenTheStore), 0);
        EXPECT_FALSE(StoreOpen()) << "a store that cannot save does not open";
        Unblock(folder);
        StepFor(core::SaveGuard::kRecheckSeconds + 0.5);
        EXPECT_FALSE(Shown("SaveFailedNotice"));
        EXPECT_EQ(Section("saves")["blocked"], false);
        StepFor(1.5);  // the board's lock after the refused tap
        EXPECT_EQ(PlayScript(kOpenTheStore), 0);
        EXPECT_TRUE(StoreOpen());
    }
}

// Saves start failing in the middle of a day (shelf writes refused as a full disk refuses them):
// the notice shows at once, the store closes, and the customer at the counter cannot pay; when
// saving works again the notice goes, the same payment is taken, and a restart finds the money.
TEST_F(SaveGuardTest, WhileSavesFailNoSaleIsTakenAndAfterwardsNothingShownIsLost) {
    engine().LoadScene(startup::FirstSceneName());
    Step();
    ASSERT_EQ(PlayScript(TestScript("stocked_morning.txt")), 0);
    ASSERT_TRUE(StoreOpen());
    Block(core::SavedGame::kShelfFolder);
    // The first customer to take a unit from a shelf makes a save that cannot be written.
    ASSERT_TRUE(StepUntil([&] { return Shown("SaveFailedNotice"); }, 200));
    EXPECT_TRUE(platform::SaveTransaction::Failing());
    EXPECT_EQ(Section("saves")["failing"], true);
    EXPECT_FALSE(StoreOpen()) << "the store closes with the notice";

    ASSERT_TRUE(StepUntil([&] { return !Section("counter")["customer"].is_null(); }, 200));
    const int units = Section("counter")["onCounter"];
    for (int slot = 0; slot < units; ++slot)
        ASSERT_EQ(PlayScript("tap-object CounterSlot" + std::to_string(slot) + "\nwait 0.25\n"), 0);
    ASSERT_TRUE(StepUntil([&] { return !Section("counter")["payment"].is_null(); }, 3));
    const bool byCash = Section("counter")["payment"] == "cash";
    const long bill = std::lround(Section("counter")["bill"].get<double>() * 100);
    const long cash = StoredCents("cash");
    std::string pay;
    if (byCash) {
        ASSERT_EQ(PlayScript("tap-object CustomerCash\nwait 0.2\n"), 0);
        const int due = static_cast<int>(std::lround(Section("counter")["due"].get<double>() * 100));
        for (const std::string& key : runner::PlayerBot::ChangePresses(due)) pay += "press " + key + "\nwait 0.1\n";
        pay += "press CashConfirm\nwait 0.3\n";
    } else {
        ASSERT_EQ(PlayScript("tap-object CustomerCard\nwait 0.2\n"), 0);
        for (const std::string& key : runner::PlayerBot::CardPresses(static_cast<int>(bill)))
            pay += "press " + key + "\nwait 0.1\n";
        pay += "press KeyOk\nwait 0.3\n";
    }
    ASSERT_EQ(PlayScript(pay), 0);
    EXPECT_EQ(StoredCents("cash"), cash) << "no money is taken that could not be saved";
    EXPECT_TRUE(Shown("SaveFailedNotice"));

    Unblock(core::SavedGame::kShelfFolder);
    ASSERT_TRUE(StepUntil([&] { return !Shown("SaveFailedNotice"); }, 3));
    EXPECT_FALSE(platform::SaveTransaction::Failing());
    ASSERT_EQ(PlayScript(byCash ? "press CashConfirm\nwait 0.3\n" : "press KeyOk\nwait 0.3\n"), 0);
    EXPECT_EQ(StoredCents("cash"), cash + bill);
    const Json shelves = Section("shelves");
    Restart();
    EXPECT_EQ(StoredCents("cash"), cash + bill) << "the sale reached the disk";
    StartGameScene();
    StepFor(3);
    EXPECT_EQ(Section("shelves"), shelves) << "the units taken while saves failed are saved as taken";
}

}  // namespace
