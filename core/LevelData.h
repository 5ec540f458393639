#pragma once
// The level table, indexed by the shop level, and its loader. The table is authored data
// (data/levels.json) and is checked when it loads, so a mistake in it is one clear message at
// start rather than a wrong level-up later.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelDetails.h"

namespace core {

// Shop levels whose level-up reward is a licence or an expansion. The table must raise its
// LicenseNo (expensionNo) exactly at these levels, or a reward would promise nothing new.
inline constexpr int kLicenceRewardLevels[] = {1, 2, 5, 8};
inline constexpr int kExpansionRewardLevels[] = {4, 7, 10, 14, 18, 23, 28};
inline constexpr int kLicenceCount = 5;
inline constexpr int kExpansionSteps = 8;
// The first day's objective reads "<served> / 5 ", so level 0 asks for five customers.
inline constexpr int kFirstLevelCustomers = 5;

struct LevelData {
    std::vector<LevelDetails> levelDetailss;

    // The level's row; levels beyond the table play by its last row, so a long-lived shop
    // keeps its tuning instead of reading past the end.
    const LevelDetails& At(int shopLevel) const;

    // Reads and checks the table. On a problem: nullopt and *error names the file and the entry.
    static std::optional<LevelData> Load(const std::filesystem::path& file, std::string* error);
    static std::optional<LevelData> Parse(const std::string& text, const std::string& source,
                                          std::string* error);
};

}  // namespace core
