#pragma once
// What the daily rewards pay: the calendar's seven days and the spin wheel's six segments, from
// "daily_rewards.json". Every name a reward gives (a piece of furniture, a product) is checked
// against the catalogue when the file is read, so a reward that could never be delivered stops
// the game at start with the entry named, instead of announcing a gift nobody gets.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Catalogue.h"
#include "core/ItemsName.h"

namespace rewards {

struct Reward {
    std::string label;  // the wheel's segment text; empty for a calendar day
    std::string message;
    int cash = 0;
    int energy = 0;
    bool cashier = false;                // a cashier works the counter for the day
    std::string furniture;               // one furniture box of this catalogue name
    std::vector<core::itemsName> goods;  // one box of each

    // Pays all of it, or nothing: false when a part it needs is not in the scene or cannot
    // take it (no cashier free to hire), checked before anything is paid.
    bool Grant() const;
};

struct RewardTable {
    static constexpr const char* kFile = "daily_rewards.json";
    static constexpr size_t kCalendarDays = 7;
    static constexpr size_t kWheelSegments = 6;
    static constexpr int kMostCash = 100000;
    static constexpr int kMostEnergy = 10000;

    std::vector<Reward> calendar;
    std::vector<Reward> wheel;

    static std::optional<RewardTable> Load(const std::filesystem::path& file,
                                           const core::Catalogue& catalogue, std::string* error);
    static std::optional<RewardTable> Parse(const std::string& text, const std::string& source,
                                            const core::Catalogue& catalogue, std::string* error);
};

}  // namespace rewards
