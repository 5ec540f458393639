#pragma once
// Ad revenue gathered into threshold events: counter 1 reports "Dirova_Revenue_1" each time the
// unreported revenue reaches the threshold (0.1 USD), counter 2 reports "Dirova_Revenue_2" every
// fifth impression that is not a rectangle banner, each with the revenue gathered since its last
// report. The unreported sums ("Dirova_Revenue_1", "Dirova_Revenue_2", "previousAdCount") live in
// the settings store across launches and first-run resets; a sum is cleared only once the
// analytics event carrying it has been taken.
#include <array>
#include <string_view>

namespace rewards {

class DirovaManager {
public:
    static constexpr const char* kRevenue1Key = "Dirova_Revenue_1";
    static constexpr const char* kRevenue2Key = "Dirova_Revenue_2";
    static constexpr const char* kAdCountKey = "previousAdCount";
    static constexpr std::array<std::string_view, 3> kKeys = {kRevenue1Key, kRevenue2Key, kAdCountKey};
    static constexpr double kDefaultRevenueThreshold = 0.1;
    static constexpr int kDefaultAdCountThreshold = 5;

    static inline double revenueThreshold = kDefaultRevenueThreshold;
    static inline int adCountThreshold = kDefaultAdCountThreshold;

    static void SetRevenueThreshold(double threshold);
    static void SetAdCountThreshold(int count);
    static void CheckTheRevenue_1(double revenue);
    static void CheckTheRevenue_2(double revenue);
    // A stored sum; unreadable, negative or not finite reads as 0.
    static double Stored(const char* key);
};

}  // namespace rewards
