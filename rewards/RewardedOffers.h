#pragma once
// The offers a rewarded video pays for (the nine of the shop and the wheel's double and skip), and the tickets that tie a reward to the offer it
// was shown for. A show takes a ticket (the offer and what it is about, such as the order to
// deliver now); the reward pays that ticket once, whatever offer the player pressed since, and
// a second reward report pays nothing. A grant tells whether it succeeded; the confirmation
// says so only then.
#include <array>
#include <optional>
#include <string>

namespace rewards {

struct RewardTicket {
    int offer = 0;        // 1 to 11
    std::string subject;  // what the offer is about (an order's file), empty when nothing
};

struct RewardedOffer {
    int number;
    const char* event;    // the analytics event, null for none
    const char* message;  // the confirmation shown once the grant succeeded
};

class RewardedOffers {
public:
    static const std::array<RewardedOffer, 11>& All();
    static const RewardedOffer* Find(int offer);
    // Calls the grant of the ticket's offer on its owner; false when the owner is not in the
    // scene or could not grant it (the order was delivered meanwhile, the offer is used up).
    static bool Grant(const RewardTicket& ticket);
};

}  // namespace rewards
