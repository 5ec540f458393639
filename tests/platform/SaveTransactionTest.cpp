// The save transaction: within it the old files stay until the commit while the game reads what
// it wrote; a commit lands whole; a journal left by a crash is finished at the next start; a
// journal that is damaged or names a file outside the data folder changes nothing.
#include "platform/SaveTransaction.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SaveTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / fmt::format("toystore-save-{}-{}", getpid(), info->name());
        fs::remove_all(root_);
        data_ = root_ / "data";
        DataFolder::SetPath(data_);
        OpenStore();
    }
    void TearDown() override {
        SaveTransaction::SetWriteHook(nullptr);
        CloseStore();
        fs::remove_all(root_);
    }
    void OpenStore() {
        prefs_ = Prefs::Open(data_ / "prefs.db");
        Prefs::SetCurrent(prefs_.get());
    }
    void CloseStore() {
        Prefs::SetCurrent(nullptr);
        prefs_.reset();
    }
    // What the disk holds, past any transaction.
    static std::string Disk(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return "<none>";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    fs::path root_, data_;
    std::unique_ptr<Prefs> prefs_;
};

TEST_F(SaveTransactionTest, AnEventsWritesStayOffTheDiskUntilItCommitsWhileTheGameReadsThem) {
    const fs::path shelf = data_ / "ShelfData" / "a.json", order = data_ / "Order Data" / "o.json";
    ASSERT_TRUE(Files::WriteAllText(shelf, "old"));
    ASSERT_TRUE(Files::WriteAllText(order, "order"));
    prefs_->SetFloat("cash", 10);
    {
        SaveTransaction event;
        EXPECT_TRUE(Files::WriteAllText(shelf, "first"));
        EXPECT_TRUE(Files::WriteAllText(shelf, "new"));
        EXPECT_TRUE(Files::DeleteFile(order));
        EXPECT_TRUE(Files::WriteAllText(data_ / "ShelfData" / "b.json", "made"));
        prefs_->SetFloat("cash", 12.5f);
        prefs_->DeleteKey("gone");
        {
            SaveTransaction inner;  // joins the event
            prefs_->SetInt("daycount", 2);
        }
        // The game sees what the event made ...
        EXPECT_EQ(Files::ReadAllText(shelf).value_or(""), "new");
        EXPECT_FALSE(Files::Exists(order));
        EXPECT_EQ(Files::ListFiles(data_ / "ShelfData"), (std::vector<std::string>{"a.json", "b.json"}));
        EXPECT_FLOAT_EQ(prefs_->GetFloat("cash"), 12.5f);
        // ... the disk still holds the save before it.
        EXPECT_EQ(Disk(shelf), "old");
        EXPECT_EQ(Disk(order), "order");
        EXPECT_EQ(Disk(data_ / "ShelfData" / "b.json"), "<none>");
    }
    EXPECT_EQ(Disk(shelf), "new");
    EXPECT_EQ(Disk(order), "<none>");
    EXPECT_EQ(Disk(data_ / "ShelfData" / "b.json"), "made");
    EXPECT_FALSE(fs::exists(data_ / SaveTransaction::kJournalName));
    EXPECT_EQ(Files::ListFiles(data_ / "ShelfData"), (std::vector<std::string>{"a.json", "b.json"})) << "no temporaries left";
    CloseStore();
    OpenStore();
    EXPECT_FLOAT_EQ(prefs_->GetFloat("cash"), 12.5f);
    EXPECT_EQ(prefs_->GetInt("daycount"), 2);
}

// A kill at each durable write of one event: the restart (its journal rolled forward) has all
// of the event or none of it.
TEST_F(SaveTransactionTest, AKillAtAnyWriteOfAnEventRestartsWithAllOfItOrNone) {
    const fs::path a = data_ / "ShelfData" / "a.json", b = data_ / "PlacedItems.json";
    auto play = [&] {
        SaveTransaction event;
        Files::WriteAllText(a, "a2");
        Files::WriteAllText(b, "b2");
        prefs_->SetFloat("cash", 2);
        prefs_->SetString("dayLedger", "{\"day\":2}");
    };
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE(killAt);
        SaveTransaction::SetWriteHook(nullptr);
        ASSERT_TRUE(Files::WriteAllText(a, "a1"));
        ASSERT_TRUE(Files::WriteAllText(b, "b1"));
        prefs_->SetFloat("cash", 1);
        prefs_->SetString("dayLedger", "{\"day\":1}");
        int writes = 0;
        SaveTransaction::SetWriteHook([&](std::string_view, bool) { return ++writes < killAt; });
        play();
        const bool killed = SaveTransaction::DiskStopped();
        SaveTransaction::SetWriteHook(nullptr);
        CloseStore();
        OpenStore();
        SaveTransaction::RollForward(data_, *prefs_);
        const std::string got = Disk(a) + Disk(b) + std::to_string(prefs_->GetFloat("cash")) + prefs_->GetString("dayLedger");
        const std::string before = "a1b1" + std::to_string(1.0f) + "{\"day\":1}";
        const std::string after = "a2b2" + std::to_string(2.0f) + "{\"day\":2}";
        EXPECT_TRUE(got == before || got == after) << got;
        EXPECT_FALSE(fs::exists(data_ / SaveTransaction::kJournalName));
        if (!killed) {
            EXPECT_EQ(got, after);
            EXPECT_GT(killAt, 4) << "each file, the journal, the renames and the settings are written";
            break;
        }
    }
}

// A save that cannot be written (here a file stands where its folder should be, as a full disk
// refuses a write) changes nothing on disk, and reaches the disk whole with the next save once
// writing works again: nothing the game showed as done is lost.
TEST_F(SaveTransactionTest, ASaveThatCannotBeWrittenChangesNothingAndIsWrittenOnceSavingWorksAgain) {
    const fs::path shelf = data_ / "ShelfData" / "a.json", blocked = data_ / "Order Data";
    ASSERT_TRUE(Files::WriteAllText(shelf, "a1"));
    prefs_->SetFloat("cash", 1);
    ASSERT_TRUE(Files::WriteAllText(blocked, "a file in the folder's place"));
    LogCapture log;
    {
        SaveTransaction sale;
        Files::WriteAllText(shelf, "a2");
        Files::WriteAllText(blocked / "order.json", "bought");
        prefs_->SetFloat("cash", 2);
    }
    EXPECT_TRUE(SaveTransaction::Failing());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The game cannot save"));
    EXPECT_EQ(Disk(shelf), "a1") << "nothing of the event reached the disk";
    EXPECT_FALSE(fs::exists(data_ / SaveTransaction::kJournalName));
    EXPECT_FLOAT_EQ(prefs_->GetFloat("cash"), 2) << "the game goes on with what it showed";
    fs::remove(blocked);
    {
        SaveTransaction next;  // the next event, with nothing of its own
    }
    EXPECT_FALSE(SaveTransaction::Failing());
    EXPECT_EQ(Disk(shelf), "a2");
    EXPECT_EQ(Disk(blocked / "order.json"), "bought");
    CloseStore();
    OpenStore();
    EXPECT_FLOAT_EQ(prefs_->GetFloat("cash"), 2);
}

TEST_F(SaveTransactionTest, AJournalThatIsNotTheGamesChangesNothingAndIsMovedAside) {
    ASSERT_TRUE(Files::WriteAllText(root_ / "outside.json", "mine"));
    ASSERT_TRUE(Files::WriteAllText(data_ / ".PlacedItems.json.tmp-1-1", "planted"));
    prefs_->SetFloat("cash", 5);
    const std::string cases[] = {
        "{\"files\": [{\"target\": \"PlacedItems.json\"",  // cut short
        "not json",
        "{\"files\": [], \"prefs\": [{\"key\": \"cash\", \"float\": \"a lot\"}]}",
        // A file outside the data folder, to be replaced or removed.
        "{\"files\": [{\"target\": \"../outside.json\"}], \"prefs\": []}",
        // A temporary that is not the one of its target.
        "{\"files\": [{\"target\": \"prefs.db\", \"temporary\": \".PlacedItems.json.tmp-1-1\"}], \"prefs\": []}",
    };
    for (const std::string& journal : cases) {
        SCOPED_TRACE(journal);
        ASSERT_TRUE(Files::WriteAllText(data_ / SaveTransaction::kJournalName, journal));
        LogCapture log;
        EXPECT_FALSE(SaveTransaction::RollForward(data_, *prefs_));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside"));
        EXPECT_FALSE(fs::exists(data_ / SaveTransaction::kJournalName));
        EXPECT_EQ(Disk(root_ / "outside.json"), "mine");
        EXPECT_EQ(Disk(data_ / ".PlacedItems.json.tmp-1-1"), "planted");
        EXPECT_FLOAT_EQ(prefs_->GetFloat("cash"), 5);
    }
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(data_))
        aside += entry.path().filename().string().starts_with(std::string(SaveTransaction::kJournalName) + ".corrupt-");
    EXPECT_EQ(aside, 5);
}

}  // namespace
