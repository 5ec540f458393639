#pragma once
// One place at the checkout: the counter position where a customer is served, or a place in
// the queue behind it. A place is held by at most one customer, and the customer holding it is
// known, so whoever leaves the queue gives back exactly the place it held.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace customers {

class NPC_Controller;

class CheckOutPoint : public platform::Component {
public:
    bool isCheckoutPoint = false;  // the counter position, not a queue place
    bool isOccupied = false;
    platform::Ref<NPC_Controller> occupant;

    void Claim(NPC_Controller& npc);
    // Frees the place; a customer that no longer holds it is told so by HeldBy first.
    void Release();
    bool HeldBy(const NPC_Controller& npc) const;
    // Free: nobody claimed it, or its customer is gone.
    bool IsFree() const;
};

}  // namespace customers
