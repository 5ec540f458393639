#pragma once
// What the checkout asks of the customer it serves: the goods to lay out, the payment it offers,
// its reactions, and its leaving once it has paid. The customer's component derives from this.
#include <string_view>
#include <vector>

#include "core/ItemsName.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace customers {

// One entry of what the customer carries to the counter: the product and the units taken.
struct CounterGoods {
    core::itemsName product = core::itemsName::Teddy_Bears;
    int unitCount = 0;
};

enum class CustomerEmote { Angry, Love, Money };
enum class PaymentMethod { Cash, Card };

class CounterCustomer : public platform::Component {
public:
    virtual std::vector<CounterGoods> GoodsToPay() const = 0;
    virtual bool Male() const = 0;
    // Its goods lie on the counter: it stops carrying them (its bags hide).
    virtual void ItemsPlaced() = 0;
    // The last item is scanned: the customer reaches for its money and, a moment later, offers
    // it through CheckoutManager::PaymentOffered.
    virtual void GiveCashAnim() = 0;
    virtual void SetHandMoney(bool on) = 0;
    virtual void ShowEmote(CustomerEmote emote) = 0;
    virtual void PlayState(std::string_view state) = 0;
    // The sale is accepted: what it carries is sold from this moment on.
    virtual void GoodsPaidFor() = 0;
    // Paid: it heads for the bag point and out of the store, leaves the shop's lists and lets
    // the queue move up (the queue's after-sale step runs from here).
    virtual void LeaveCounter(platform::Vector3 bagPickPoint) = 0;
    // Walks away with its bag.
    virtual void ShowBagInHand() = 0;
};

}  // namespace customers
