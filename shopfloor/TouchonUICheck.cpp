/*
 * Turns the component's enabling and disabling into the checkout's pointer-over-UI flag.
 */
#include "shopfloor/TouchonUICheck.h"

#include "customers/CheckoutCounter.h"

namespace shopfloor {

namespace {

void SetPointerOverUI(bool on) {
    // Looked up on each call; with no checkout found, the change is dropped.
    if (customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find())
        checkout->SetPointerOverUI(on);
}

}  // namespace

void TouchonUICheck::OnEnable() {
    SetPointerOverUI(true);
}

void TouchonUICheck::OnDisable() {
    SetPointerOverUI(false);
}

}  // namespace shopfloor
