/*
 * Loads the level table from JSON, checks it as a whole and answers lookups by shop level. Load
 * reads the file and passes its text to Parse, which turns each row into a LevelDetails and then
 * runs Check over the full list, so a caller gets either a table that passed the checks or
 * nullopt. One reader carries the error text and the current entry name through parsing and
 * checking, so SetEntry has to come before the work on each row.
 */
#include "core/LevelData.h"

#include <algorithm>
#include <iterator>

#include "core/DataFileReader.h"

namespace core {

namespace {

bool Contains(const int* begin, const int* end, int value) {
    return std::find(begin, end, value) != end;
}

// Stops at the first problem. Rows must be in level order, because the licence and expansion rules
// compare each row with the one before it.
bool Check(DataFileReader& reader, const std::vector<LevelDetails>& levels) {
    if (levels.empty()) return reader.Fail("the level table is empty");
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelDetails& d = levels[i];
        const int level = static_cast<int>(i);
        reader.SetEntry("levelDetailss[" + std::to_string(i) + "]");
        // At finds rows by position, so a LevelNo that differs from the index points to a missing,
        // repeated or misplaced row.
        if (d.LevelNo != level)
            return reader.Fail("'LevelNo' is " + std::to_string(d.LevelNo) + ", the row's level is " +
                               std::to_string(level));
        if (d.LicenseNo < 1 || d.LicenseNo > kLicenceCount)
            return reader.Fail("'LicenseNo' must be 1 to " + std::to_string(kLicenceCount));
        if (d.expensionNo < 0 || d.expensionNo > kExpansionSteps)
            return reader.Fail("'expensionNo' must be 0 to " + std::to_string(kExpansionSteps));
        if (d.MaximumNoOfCustomers < 1) return reader.Fail("'MaximumNoOfCustomers' must be at least 1");
        if (d.MaximumNoOfItemsCustomerCanBuy < 1)
            return reader.Fail("'MaximumNoOfItemsCustomerCanBuy' must be at least 1");
        if (d.MaximumNoOfUnitsOfSameItemTypeCustomerCanBuy < 1)
            return reader.Fail("'MaximumNoOfUnitsOfSameItemTypeCustomerCanBuy' must be at least 1");
        // Level 0 has no row before it; leaving here keeps levels[i - 1] below from being read at
        // index 0.
        if (level == 0) {
            if (d.MaximumNoOfCustomers != kFirstLevelCustomers)
                return reader.Fail("level 0 must ask for " + std::to_string(kFirstLevelCustomers) +
                                   " customers, as the first day's objective says");
            continue;
        }
        // The level-up panel promises a new licence or expansion at fixed levels; the table
        // must deliver exactly there.
        const LevelDetails& before = levels[i - 1];
        // Starting from LicenseNo 1 at level 0, the table must give 2 at level 1, 3 from level 2,
        // 4 from level 5 and 5 from level 8, which is kLicenceCount. Starting from 2 would reach 6
        // at level 8 and fail the range check above.
        const bool licence =
            Contains(std::begin(kLicenceRewardLevels), std::end(kLicenceRewardLevels), level);
        if (licence && d.LicenseNo != before.LicenseNo + 1)
            return reader.Fail("level " + std::to_string(level) +
                               " rewards a licence, so 'LicenseNo' must be one more than the level before");
        if (!licence && d.LicenseNo != before.LicenseNo)
            return reader.Fail("'LicenseNo' may only rise at the licence reward levels 1, 2, 5 and 8");
        // There are seven reward levels and a limit of 8, so a table that reaches level 28 can
        // start expensionNo at 0 or 1.
        const bool expansion =
            Contains(std::begin(kExpansionRewardLevels), std::end(kExpansionRewardLevels), level);
        if (expansion && d.expensionNo != before.expensionNo + 1)
            return reader.Fail(
                "level " + std::to_string(level) +
                " rewards an expansion, so 'expensionNo' must be one more than the level before");
        if (!expansion && d.expensionNo != before.expensionNo)
            return reader.Fail("'expensionNo' may only rise at the expansion reward levels");
    }
    return true;
}

}  // namespace

const LevelDetails& LevelData::At(int shopLevel) const {
    // Static, so the reference returned for an empty table outlives the call.
    static const LevelDetails kEmpty{};
    if (levelDetailss.empty()) return kEmpty;
    if (shopLevel < 0) return levelDetailss.front();
    // With 30 rows, level 45 gives row 29. Negative levels are handled before this, because the
    // cast would turn -1 into a huge number and pick the last row.
    return levelDetailss[std::min(static_cast<size_t>(shopLevel), levelDetailss.size() - 1)];
}

std::optional<LevelData> LevelData::Load(const std::filesystem::path& file, std::string* error) {
    auto text = DataFileReader::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), error);
}

std::optional<LevelData> LevelData::Parse(const std::string& text, const std::string& source,
                                          std::string* error) {
    DataFileReader reader(source);
    DataFileReader::Json document;
    const DataFileReader::Json* rows = nullptr;
    LevelData data;
    // The message comes from the reader; a caller that passes no error string still gets nullopt.
    auto fail = [&]() -> std::optional<LevelData> {
        if (error) *error = reader.Error();
        return std::nullopt;
    };
    if (!reader.ParseText(text, document) || !reader.OnlyFields(document, {"notes", "levelDetailss"}) ||
        !reader.Array(document, "levelDetailss", rows))
        return fail();
    for (size_t i = 0; i < rows->size(); ++i) {
        const auto& row = (*rows)[i];
        reader.SetEntry("levelDetailss[" + std::to_string(i) + "]");
        LevelDetails d;
        if (!reader.OnlyFields(row, {"LevelNo", "LicenseNo", "expensionNo", "MaximumNoOfCustomers",
                                     "MaximumNoOfItemsCustomerCanBuy",
                                     "MaximumNoOfUnitsOfSameItemTypeCustomerCanBuy", "unlockedItems"}) ||
            !reader.Int(row, "LevelNo", d.LevelNo) || !reader.Int(row, "LicenseNo", d.LicenseNo) ||
            !reader.Int(row, "expensionNo", d.expensionNo) ||
            !reader.Int(row, "MaximumNoOfCustomers", d.MaximumNoOfCustomers) ||
            !reader.Int(row, "MaximumNoOfItemsCustomerCanBuy", d.MaximumNoOfItemsCustomerCanBuy) ||
            !reader.Int(row, "MaximumNoOfUnitsOfSameItemTypeCustomerCanBuy",
                        d.MaximumNoOfUnitsOfSameItemTypeCustomerCanBuy) ||
            !reader.Int(row, "unlockedItems", d.unlockedItems, false))
            return fail();
        data.levelDetailss.push_back(d);
    }
    // Drops the last row's name before the table is checked as a whole.
    reader.SetEntry("");
    if (!Check(reader, data.levelDetailss)) return fail();
    return data;
}

}  // namespace core
