#include "rewards/RewardedOffers.h"

#include "core/CurrencyManager.h"
#include "core/PublishedPart.h"
#include "day/DayEndReport.h"
#include "supply/CartManager.h"
#include "supply/DeleviryManager.h"
#include "supply/Order_Manager.h"

namespace rewards {

namespace {

constexpr std::array<RewardedOffer, 9> kOffers = {{
    {1, "GetSpeedUp_with_AD", "You Have Successfully Speedup"},
    {2, "GetCash_10_with_AD", "$ 10 is Successfully Added into your  Account"},
    {3, "GetEnergy_10_with_AD", "10 Energy is Successfully Added into your Account"},
    {4, "HalloweenDiscount_with_AD", "You Have Successfully Got Your Discount"},
    {5, "GiftBox_with_AD", "Gift Box Received"},
    {6, "get_20_cash_dayend", "20 CASH Reward Claimed Successfully"},
    {7, "CashReward_with_AD", "Cash Reward Received Successfully"},
    {8, nullptr, "Cashier Hired Successfully"},
    {9, "DeliveryBoy_Hired_with_AD", "Delivery Boy Hired Successfully"},
}};

constexpr float kCashGrant = 10;
constexpr int kEnergyGrant = 10;

}  // namespace

const std::array<RewardedOffer, 9>& RewardedOffers::All() { return kOffers; }

const RewardedOffer* RewardedOffers::Find(int offer) {
    return offer >= 1 && offer <= static_cast<int>(kOffers.size()) ? &kOffers[static_cast<size_t>(offer - 1)] : nullptr;
}

bool RewardedOffers::Grant(const RewardTicket& ticket) {
    switch (ticket.offer) {
        case 1:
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
        // The gift box, the growing cash reward and the cashier are not in the game: their
        // rewards cannot be paid.
        case 5:
        case 7:
            core::ReportMissingPart("rewarded gift box");
            return false;
        case 8:
            core::ReportMissingPart("hired cashier");
            return false;
        default:
            return false;
    }
}

}  // namespace rewards
