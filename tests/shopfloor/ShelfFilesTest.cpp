/*
 * Checks that a row's content survives restarts, and that damaged, ill-fitting or misplaced files
 * leave a row that still works. The settings store maps a row's key to a file path, and that file
 * holds the product and unit count. Most tests plant a path, a file or both before the row is
 * created, run a frame so the row loads them, then compare its data, its slots and the file on
 * disk. Order matters: the row reads its record when it starts, so whatever is planted later has
 * no part in loading.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShopfloorFixture.h"
#include "platform/Guid.h"

using namespace shelftest;
using platform::LogCapture;
using platform::LogLevel;
using shopfloor::ShelfDetails;
using shopfloor::ShelfFiles;

namespace {

class ShelfFilesTest : public ShopfloorTest {
protected:
    // Builds the settings key of a plush row in the given rack, so a test can store a path before
    // the row exists. It has to match the id that Shelf(ItemRacktype::Plush, rack) gives its row,
    // or the planted path would never be looked up.
    static std::string Key(int rack) {
        return ShelfDetails::MakeUniqueId(false, rack, shopfloor::ShelfPosition::ShelfLevel1, 4, 1);
    }
    // The stored file holds exactly what the row shows, and nothing else is in the folder.
    void ExpectEmptyRecordOnDisk(const ShelfDetails& shelf) {
        // Asks the store for the path instead of taking it from the test, because a row that
        // rejects its stored path moves to another file.
        const std::string path = StoredPath(shelf);
        EXPECT_TRUE(ShelfFiles::IsShelfPath(path)) << path;
        auto record = ShelfFiles::Read(path, core::kItemsNameCount);
        // Ends only this helper, and keeps the next line from reading a record that is not there.
        ASSERT_TRUE(record.has_value()) << path;
        EXPECT_EQ(record->ItemCount, 0);
    }
};

TEST_F(ShelfFilesTest, ContentSurvivesARestart) {
    {
        ShelfDetails& shelf = Shelf(ItemRacktype::Plush, 3);
        Frame();
        for (int i = 0; i < 2; ++i)
            shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
        shelf.ShowPricePanel();
        Frame();
        ASSERT_TRUE(engine_->GetSystem<platform::UiSystem>()->SetSliderValue("PriceSlider", 3.1f));
        // The price is not part of the record. It belongs to the product and comes back from the
        // settings store, which the 3.10 checks after the restart cover.
        EXPECT_EQ(Read(StoredPath(shelf)), R"({"itemData":{"instanceID":1},"ItemCount":2,"myitemName":0})");
    }
    // The reference to the first row ended with the block above, since a restart replaces the
    // engine that owned it.
    Restart();
    ShelfDetails& shelf = Shelf(ItemRacktype::Plush, 3);
    Frame();
    EXPECT_EQ(shelf.shelfData.ItemCount, 2);
    EXPECT_EQ(shelf.shelfData.myitemName, itemsName::Teddy_Bears);
    EXPECT_EQ(shelf.Product(), &Item(itemsName::Teddy_Bears));
    EXPECT_FLOAT_EQ(Item(itemsName::Teddy_Bears).price, 3.1f);
    EXPECT_EQ(shelf.priceText->text, "$3.10");
    // The grid is chosen again from the product on loading; the record does not name one.
    EXPECT_EQ(shelf.selectedGrid.Get(), shelf.GridFor(Item(itemsName::Teddy_Bears)));
    for (size_t i = 0; i < 2; ++i) {
        GameObject* slot = shelf.selectedGrid->Child(i);
        ASSERT_EQ(slot->ChildCount(), 1u) << "slot " << i;
        GameObject* unit = slot->Child(0);
        // A restored unit has to sit exactly in its slot, without an offset or a scale left over
        // from where it was made.
        EXPECT_EQ(unit->localPosition, platform::Vector3::Zero());
        EXPECT_EQ(unit->localScale, platform::Vector3::One());
        EXPECT_EQ(unit->GetComponent<shopfloor::ItemDetail>()->ItemData, &Item(itemsName::Teddy_Bears));
    }
    EXPECT_EQ(shelf.selectedGrid->Child(2)->ChildCount(), 0u);
    // Runs past the row's later check, about two seconds after start, which must not overwrite the
    // label of a stocked row.
    RunFor(2.1);
    EXPECT_EQ(shelf.priceText->text, "$3.10");

    // Units taken in this run are gone in the next.
    shelf.TakeTopUnit();
    // There is no explicit save after taking the unit, so the change has to reach the disk without
    // the test's help.
    Restart();
    ShelfDetails& after = Shelf(ItemRacktype::Plush, 3);
    Frame();
    EXPECT_EQ(after.shelfData.ItemCount, 1);
    EXPECT_EQ(after.OccupiedSlots(), 1);
}

TEST_F(ShelfFilesTest, AnEmptyRowReadsDashesThenTheEmptyLabel) {
    ShelfDetails& shelf = Shelf();
    Frame();
    EXPECT_EQ(shelf.priceText->text, "$--");
    // The label changes between 1.5 and 2.1 seconds after the first frame: the first wait ends
    // before that and the second one after it.
    RunFor(1.5);
    EXPECT_EQ(shelf.priceText->text, "$--");
    RunFor(0.6);
    EXPECT_EQ(shelf.priceText->text, "$ ---");
}

TEST_F(ShelfFilesTest, BadFilesGiveAnEmptyRowAndAnError) {
    struct Case {
        const char* what;
        // An absent value and an empty string are different cases: the first creates no file, the
        // second a file of zero bytes.
        std::optional<std::string> content;  // none: no file at the stored path
    };
    // Balanced brackets, so the text is well-formed JSON and only its depth can be the reason to
    // reject it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<Case> cases = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"cut short", R"({"itemData":{"instanceID":1},"ItemCount":3)"},
        {"not JSON", "MyDataAsset"},
        {"not an object", "[3, 0]"},
        {"product past the catalogue", R"({"itemData":{"instanceID":1},"ItemCount":3,"myitemName":38})"},
        {"negative product", R"({"itemData":{"instanceID":1},"ItemCount":3,"myitemName":-1})"},
        {"count that is not a number", R"({"itemData":{"instanceID":1},"ItemCount":"3","myitemName":0})"},
        {"no product", R"({"itemData":{"instanceID":1},"ItemCount":3})"},
        // Once a stack overflow at every start until the file was removed by hand.
        {"nested far too deep", R"({"itemData":)" + deep + R"(,"ItemCount":3,"myitemName":0})"},
        {"a number beyond a double", R"({"itemData":{"instanceID":1},"ItemCount":1e400,"myitemName":0})"},
    };
    // Each case gets a rack of its own, hence its own key and file, so no case sees what an
    // earlier one repaired.
    int rack = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = ShelfFiles::Folder() / (std::string("bad-") + std::to_string(rack) + ".json");
        if (c.content) {
            ASSERT_TRUE(platform::Files::WriteAllText(file, *c.content));
        }
        platform::Prefs::Current().SetString(Key(rack), file.string());
        ShelfDetails& shelf = Shelf(ItemRacktype::Plush, rack++);
        // Capturing starts just before the frame in which the row loads its file, so the error
        // found is this row's.
        LogCapture log;
        Frame();
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << "the error names the file";
        EXPECT_EQ(shelf.shelfData.ItemCount, 0);
        EXPECT_EQ(shelf.OccupiedSlots(), 0);
        EXPECT_EQ(shelf.priceText->text, "$--");
        ExpectEmptyRecordOnDisk(shelf);
        // The row works on: it takes goods and saves them.
        EXPECT_TRUE(shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears)).Placed());
        // Read back from disk, which shows that the row saved into a usable file and did not
        // merely count the unit in memory.
        EXPECT_EQ(ShelfFiles::Read(StoredPath(shelf), core::kItemsNameCount)->ItemCount, 1);
    }
}

TEST_F(ShelfFilesTest, RecordsThatDoNotFitTheRowAreRepaired) {
    platform::Prefs& prefs = platform::Prefs::Current();
    // More units than the row has slots: the row keeps what fits.
    const fs::path many = ShelfFiles::Folder() / "many.json";
    ASSERT_TRUE(platform::Files::WriteAllText(
        many, R"({"itemData":{"instanceID":1},"ItemCount":50,"myitemName":0})"));
    // Racks 1 and 2 must match the Shelf calls below, which is how each row finds its planted
    // file.
    prefs.SetString(Key(1), many.string());
    // Goods of another fixture kind: the row starts empty.
    const fs::path balls = ShelfFiles::Folder() / "balls.json";
    ASSERT_TRUE(platform::Files::WriteAllText(
        balls, R"({"itemData":{"instanceID":4},"ItemCount":2,"myitemName":3})"));
    prefs.SetString(Key(2), balls.string());

    ShelfDetails& full = Shelf(ItemRacktype::Plush, 1);
    ShelfDetails& wrong = Shelf(ItemRacktype::Plush, 2);
    LogCapture log;
    Frame();
    EXPECT_EQ(full.shelfData.ItemCount, kPlushSlots);
    EXPECT_EQ(full.OccupiedSlots(), kPlushSlots);
    // Read through the planted path: the row corrects that same file from 50 down to the slots it
    // has.
    EXPECT_EQ(ShelfFiles::Read(many, core::kItemsNameCount)->ItemCount, kPlushSlots);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "50 units"));
    // The wrong product costs the row its whole count; nothing is converted or kept in part.
    EXPECT_EQ(wrong.shelfData.ItemCount, 0);
    EXPECT_EQ(wrong.OccupiedSlots(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot hold Balls"));
    EXPECT_EQ(ShelfFiles::Read(StoredPath(wrong), core::kItemsNameCount)->ItemCount, 0);
}

// The settings store names the file; a path that leads anywhere but the shelf folder is
// never opened or written, whatever it holds.
TEST_F(ShelfFilesTest, StoredPathsOutsideTheShelfFolderAreNeverUsed) {
    ASSERT_TRUE(platform::Files::CreateFolder(ShelfFiles::Folder()));
    ASSERT_TRUE(platform::Files::CreateFolder(root_ / "outside"));
    // The link lies inside the shelf folder but leads out of it, so comparing path text alone
    // would accept what is behind it.
    fs::create_directory_symlink(root_ / "outside", ShelfFiles::Folder() / "escape");
    const std::string content = R"({"itemData":{"instanceID":1},"ItemCount":3,"myitemName":0})";
    struct Case {
        const char* what;
        fs::path stored;  // as kept in the settings store
        fs::path real;    // where that file really is
    };
    // In the NUL case the full text climbs back to data/ShelfData/n.json, while the system would
    // stop at outside/n.json. The last case does lie in the shelf folder and is refused for the
    // line break in its name.
    const std::vector<Case> cases = {
        {"another folder", root_ / "outside" / "a.json", root_ / "outside" / "a.json"},
        {"the data folder itself", data_ / "b.json", data_ / "b.json"},
        {"a look-alike folder", data_ / "ShelfData2" / "c.json", data_ / "ShelfData2" / "c.json"},
        {"climbing out", data_ / "ShelfData" / ".." / "d.json", data_ / "d.json"},
        {"relative climb", fs::path("ShelfData") / ".." / ".." / "outside" / "e.json",
         root_ / "outside" / "e.json"},
        {"a link that leads out", data_ / "ShelfData" / "escape" / "f.json", root_ / "outside" / "f.json"},
        {"the settings store", data_ / "prefs.db", data_ / "prefs.db"},
        // The system stops reading a name at a NUL; the check must not read on past it.
        {"a NUL that hides where it leads",
         fs::path((root_ / "outside" / "n.json").string() + std::string(1, '\0') + "/../../data/ShelfData/n.json"),
         root_ / "outside" / "n.json"},
        {"a control character", data_ / "ShelfData" / "line\nbreak.json", data_ / "ShelfData" / "line\nbreak.json"},
    };
    int rack = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ShelfFiles::IsShelfPath(c.stored));
        // The settings store is a live database, so planting JSON over it would break the test's
        // own setup.
        const bool plant = c.real.filename() != "prefs.db";
        if (plant) {
            ASSERT_TRUE(platform::Files::WriteAllText(c.real, content));
        }
        const std::string before = Read(c.real);
        platform::Prefs::Current().SetString(Key(rack), c.stored.string());
        ShelfDetails& shelf = Shelf(ItemRacktype::Plush, rack++);
        LogCapture log;
        Frame();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not in ShelfData"));
        EXPECT_EQ(shelf.shelfData.ItemCount, 0) << "the planted file was read";
        // The row drops the refused path and stores a new one, where the empty record is then
        // expected.
        EXPECT_NE(StoredPath(shelf), c.stored.string());
        ExpectEmptyRecordOnDisk(shelf);
        EXPECT_TRUE(shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears)).Placed());
        // The settings store itself changes with every save; it must stay a store all the same.
        auto untouched = [&] {
            if (plant) return Read(c.real) == before;
            const std::string store = Read(c.real);
            return store.rfind("SQLite format 3", 0) == 0 && store.find("ItemCount") == std::string::npos;
        };
        EXPECT_TRUE(untouched()) << "the planted file was written";

        // Saving through a path planted later is refused the same way.
        platform::Prefs::Current().SetString(shelf.myUniqueId, c.stored.string());
        // Saving still succeeds, because the row turns to a file in the shelf folder. SaveGameData
        // is handed the path itself, has nowhere else to go and returns false.
        EXPECT_TRUE(shelf.save());
        EXPECT_TRUE(shelf.SaveGameData(c.stored.string()) == false);
        EXPECT_TRUE(untouched());
        EXPECT_TRUE(ShelfFiles::IsShelfPath(StoredPath(shelf)));
    }
}

TEST_F(ShelfFilesTest, SaveRecreatesTheFolderAndTheFile) {
    ShelfDetails& shelf = Shelf();
    Frame();
    shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
    const std::string path = StoredPath(shelf);
    // Removes the folder under a running row, which has already stored its path and must not count
    // on the folder still being there.
    ASSERT_TRUE(platform::Files::DeleteFolder(ShelfFiles::Folder()));
    EXPECT_TRUE(shelf.save());
    // The file comes back under its old name, so the stored key stays valid.
    EXPECT_EQ(StoredPath(shelf), path);
    EXPECT_EQ(ShelfFiles::Read(path, core::kItemsNameCount)->ItemCount, 1);
}

TEST_F(ShelfFilesTest, UnitsLeftOnAnEmptyRowAreTakenIntoItsSlots) {
    ShelfDetails& shelf = Shelf();
    // The units hang on the row itself, not in its slots, and no record mentions them. The first
    // frame therefore still counts none; the check about two seconds in finds them.
    for (int i = 0; i < 2; ++i) Unit(itemsName::Beanie_Babies).SetParent(&shelf.gameObject());
    Frame();
    EXPECT_EQ(shelf.shelfData.ItemCount, 0);
    RunFor(2.1);
    EXPECT_EQ(shelf.shelfData.ItemCount, 2);
    EXPECT_EQ(shelf.shelfData.myitemName, itemsName::Beanie_Babies);
    EXPECT_EQ(shelf.OccupiedSlots(), 2);
    // Had the units been hung on the grid beside the slots, it would have kPlushSlots + 2
    // children.
    EXPECT_EQ(shelf.selectedGrid->ChildCount(), static_cast<size_t>(kPlushSlots)) << "a unit is not a slot";
    EXPECT_EQ(shelf.priceText->text, "$1.00") << "first met by a starting row: sold at cost";
    EXPECT_EQ(ShelfFiles::Read(StoredPath(shelf), core::kItemsNameCount)->ItemCount, 2);
}

TEST_F(ShelfFilesTest, AMovedDataFolderKeepsItsShelves) {
    std::string before;
    {
        ShelfDetails& shelf = Shelf(ItemRacktype::Plush, 3);
        Frame();
        for (int i = 0; i < 2; ++i) shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
        before = StoredPath(shelf);
    }
    // The game is shut down before the rename, so nothing is still writing to the old folder.
    // data_ keeps naming the old place, so the checks below build their paths from moved.
    Close();
    const fs::path moved = root_ / "moved";
    fs::rename(data_, moved);
    options.dataDir = moved.string();
    Boot();
    ShelfDetails& shelf = Shelf(ItemRacktype::Plush, 3);
    LogCapture log;
    Frame();
    // Moving the folder is a normal event: the old absolute path must be resolved without a
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(shelf.shelfData.ItemCount, 2);
    EXPECT_EQ(shelf.OccupiedSlots(), 2);
    EXPECT_EQ(StoredPath(shelf), (moved / "ShelfData" / fs::path(before).filename()).string())
        << "the key follows the folder";
    // A row that had started afresh in the new folder would have left a second file here.
    EXPECT_EQ(platform::Files::ListFiles(moved / "ShelfData").size(), 1u) << "no second file for the row";
    EXPECT_TRUE(shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears)).Placed());
    EXPECT_EQ(ShelfFiles::Read(StoredPath(shelf), core::kItemsNameCount)->ItemCount, 3);
}

// A relative stored path means the same file to the check and to the open: the one under the
// data folder, never one under the folder the game was started from.
TEST_F(ShelfFilesTest, ARelativeStoredPathIsReadAndWrittenUnderTheDataFolder) {
    const fs::path cwd = root_ / "cwd";
    // Both files have the same relative name but different counts, 3 here and 1 under the data
    // folder, so the loaded count tells which one was opened.
    ASSERT_TRUE(platform::Files::WriteAllText(cwd / "ShelfData" / "r.json",
                                              R"({"itemData":{"instanceID":1},"ItemCount":3,"myitemName":0})"));
    ASSERT_TRUE(platform::Files::WriteAllText(data_ / "ShelfData" / "r.json",
                                              R"({"itemData":{"instanceID":1},"ItemCount":1,"myitemName":0})"));
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the final checks.
    const fs::path previous = fs::current_path();
    fs::current_path(cwd);
    platform::Prefs::Current().SetString(Key(7), "ShelfData/r.json");
    ShelfDetails& shelf = Shelf(ItemRacktype::Plush, 7);
    Frame();
    EXPECT_EQ(shelf.shelfData.ItemCount, 1) << "read from the working folder";
    shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
    EXPECT_TRUE(shelf.save());
    fs::current_path(previous);
    // One stored unit plus the placed one makes 2, while the file in the working folder keeps its
    // 3.
    EXPECT_EQ(ShelfFiles::Read(data_ / "ShelfData" / "r.json", core::kItemsNameCount)->ItemCount, 2);
    EXPECT_EQ(Read(cwd / "ShelfData" / "r.json"), R"({"itemData":{"instanceID":1},"ItemCount":3,"myitemName":0})");
}

// "ShelfData" itself a link out of the data folder: nothing is read through it, and no file
// is made in the place it leads to.
TEST_F(ShelfFilesTest, AShelfFolderThatLeadsOutIsNeitherReadNorWritten) {
    const fs::path outside = root_ / "outside";
    // The name is built from the shelf files' own prefix and a fresh id, so it gives no reason to
    // refuse the file; only its location does.
    const std::string name = std::string(ShelfFiles::kFilePrefix) + platform::NewGuid() + ".json";
    const std::string planted = R"({"itemData":{"instanceID":1},"ItemCount":3,"myitemName":0})";
    ASSERT_TRUE(platform::Files::WriteAllText(outside / name, planted));
    ASSERT_TRUE(platform::Files::CreateFolder(data_));
    // The link has to exist before the first frame, when a starting row could otherwise create a
    // real ShelfData folder.
    fs::create_directory_symlink(outside, data_ / "ShelfData");
    platform::Prefs::Current().SetString(Key(8), (data_ / "ShelfData" / name).string());
    ShelfDetails& stored = Shelf(ItemRacktype::Plush, 8);
    // Has no stored path, so it would have to make a new file, while the other row starts from a
    // planted one.
    ShelfDetails& fresh = Shelf(ItemRacktype::Plush, 9);
    LogCapture log;
    Frame();
    EXPECT_EQ(stored.shelfData.ItemCount, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not in ShelfData"));
    stored.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
    // Unlike a single bad path, a shelf folder that leads out leaves no place to fall back to, so
    // saving reports failure.
    EXPECT_FALSE(fresh.save()) << "saving a row needs a file, and no file may be made through the link";
    // The exact list catches a new file under any name; the next check catches a change to the
    // planted one.
    EXPECT_EQ(platform::Files::ListFiles(outside), std::vector<std::string>{name}) << "a file was made outside";
    EXPECT_EQ(Read(outside / name), planted);
}

}  // namespace
