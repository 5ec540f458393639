#pragma once
// The tuning of one shop level (0-based; players see it plus one).
namespace core {

struct LevelDetails {
    int LevelNo = 0;  // documentation only
    // Licences obtainable at this level, licence 0 included; the licence panel offers button i
    // while i is below it. Also the number shown as a licence reward.
    int LicenseNo = 1;
    int expensionNo = 0;           // expansion steps obtainable at this level
    int MaximumNoOfCustomers = 1;  // customers to serve to reach the next level
    int MaximumNoOfItemsCustomerCanBuy = 1;
    int MaximumNoOfUnitsOfSameItemTypeCustomerCanBuy = 1;
    int unlockedItems = 0;  // documentation only
};

}  // namespace core
