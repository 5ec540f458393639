/*
 * Maps an offer number to its texts and to the part of the game that pays it. Find serves the
 * texts from a fixed table, while Grant switches on the ticket's number and passes the call to the
 * owning component, returning that component's own answer where it gives one. An owner that cannot
 * be reached makes the grant false, so nothing is confirmed. A new offer needs both a table row
 * and a case in Grant.
 */
#include "rewards/RewardedOffers.h"

#include "core/CurrencyManager.h"
#include "core/PublishedPart.h"
#include "day/DayEndReport.h"
#include "rewards/DailySpinWheel.h"
#include "rewards/RewardedBox.h"
#include "supply/CartManager.h"
#include "supply/DeleviryManager.h"
#include "supply/Order_Manager.h"

namespace rewards {

namespace {

// Rows must stay in number order without gaps, because Find turns a number straight into a
// position. The array size is also written in the declaration of All.
constexpr std::array<RewardedOffer, 11> kOffers = {{
    {1, "GetSpeedUp_with_AD", "You Have Successfully Speedup"},
    {2, "GetCash_10_with_AD", "$ 10 is Successfully Added into your  Account"},
    {3, "GetEnergy_10_with_AD", "10 Energy is Successfully Added into your Account"},
    {4, "HalloweenDiscount_with_AD", "You Have Successfully Got Your Discount"},
    {5, "GiftBox_with_AD", "Gift Box Received"},
    {6, "get_20_cash_dayend", "20 CASH Reward Claimed Successfully"},
    {7, "CashReward_with_AD", "Cash Reward Received Successfully"},
    {8, nullptr, "Cashier Hired Successfully"},
    {9, "DeliveryBoy_Hired_with_AD", "Delivery Boy Hired Successfully"},
    {10, "SpinDouble_with_AD", "Your Prize is Doubled"},
    {11, "SpinSkip_with_AD", "The Wheel is Ready to Spin"},
}};

constexpr float kCashGrant = 10;
constexpr int kEnergyGrant = 10;

}  // namespace

const std::array<RewardedOffer, 11>& RewardedOffers::All() { return kOffers; }

// Offer 7 is read from index 6. Numbers outside 1 to 11, such as the 0 of a default ticket, give
// null.
const RewardedOffer* RewardedOffers::Find(int offer) {
    return offer >= 1 && offer <= static_cast<int>(kOffers.size()) ? &kOffers[static_cast<size_t>(offer - 1)] : nullptr;
}

// Keeps no record of the tickets it has paid: two calls with offer 2 add 20 in cash. Paying a
// ticket once is therefore up to the caller.
bool RewardedOffers::Grant(const RewardTicket& ticket) {
    switch (ticket.offer) {
        case 1:
            // The only offer that uses the ticket's subject, which tells the order manager what to
            // speed up.
            if (auto* orders = core::Reach(supply::Order_Manager::Instance, "order manager"))
                return orders->SpeedUpGiveReward(ticket.subject);
            return false;
        case 2:
        case 3:
            if (auto* currency = core::Reach(core::CurrencyManager::Instance, "currency")) {
                if (ticket.offer == 2)
                    currency->AddCash(kCashGrant);
                else
                    currency->AddEnergy(kEnergyGrant);
                // Success here means the currency manager was reached; the two add calls report
                // nothing back.
                return true;
            }
            return false;
        case 4:
            if (auto* cart = core::Reach(supply::CartManager::Instance, "cart")) return cart->RewardDiscount();
            return false;
        case 6:
            if (auto* report = core::Reach(day::DayEndReport::instance, "day-end report")) return report->GiveReward2x();
            return false;
        case 9:
            if (auto* delivery = core::Reach(supply::DeleviryManager::instance, "delivery service"))
                return delivery->RewardDeleviryBoy();
            return false;
        case 5:
            if (auto* gift = core::Reach(RewardedBox::instacne, "rewarded gift box")) return gift->RewardBox();
            return false;
        case 7:
            if (auto* gift = core::Reach(RewardedBox::instacne, "rewarded gift box")) return gift->GiveReward();
            return false;
        // The cashier is not in the game: its reward cannot be paid.
        case 10:
            if (auto* wheel = core::Reach(DailySpinWheel::Instance, "spin wheel")) return wheel->DoubleReward();
            return false;
        case 11:
            if (auto* wheel = core::Reach(DailySpinWheel::Instance, "spin wheel")) return wheel->SkipTimer();
            return false;
        // The table keeps a row for this number so that later offers hold their positions, but the
        // grant reports the missing part and fails.
        case 8:
            core::ReportMissingPart("hired cashier");
            return false;
        default:
            return false;
    }
}

}  // namespace rewards
