#pragma once
// What the rest of the game asks of the checkout counter. The counter's component derives from
// this and publishes itself when it wakes; until a scene has one, callers take "no" and skip.
#include "core/PublishedPart.h"
#include "platform/GameObject.h"

namespace customers {

class CheckoutCounter : public core::PublishedPart<CheckoutCounter> {
public:
    static constexpr const char* kPartName = "checkout counter";

    virtual bool CashierServing() const = 0;  // a hired cashier works the counter
    // The player is at the counter and may scan (the counter view is on).
    virtual bool CanCheckOut() const = 0;
    virtual void SetCanCheckOut(bool on) = 0;
    virtual int TutorialCheckouts() const = 0;  // checkouts done in the tutorial
    // A finger is on the interface, so the counter's touch handler leaves the touch alone.
    virtual void SetPointerOverUI(bool on) = 0;
    virtual void ShowNoGoodsNotice() = 0;
    // The aimed cashier becomes the counter's candidate for hiring.
    virtual void OfferCashier(platform::GameObject& cashier) = 0;
};

}  // namespace customers
