#include "runner/PlayerBot.h"

// The bot at the counter: it taps the goods, the offered note or card, builds the change from
// whatever pieces the drawer takes, or types the bill on the terminal.
#include <cmath>
#include <fmt/format.h>

namespace runner {

namespace {

// The counter has sixteen slots, filled first to last; a freed slot takes the next unit.
constexpr int kCounterSlots = 16;

}  // namespace

bool PlayerBot::AtCounter() const {
    const Json counter = Section("counter");
    return counter.is_object() && Flag(counter, "playerAtCounter");
}

bool PlayerBot::TakeCounter() {
    // The counter view is entered from in front of it, with nothing in the hands.
    if (HeldBox(Section("boxes"))) return false;
    GoTo("Counter");
    if (!CanPress("CheckoutBtn")) {
        Idle(0.5);
        return true;
    }
    return Press("CheckoutBtn", 1.5);
}

bool PlayerBot::ServeStep() {
    const Json counter = Section("counter");
    if (!counter.is_object() || Field(counter, "customer").is_null()) return false;
    const std::string customer = Field(counter, "customer");
    if (customer != servedCustomer_ || Field(counter, "bill") == 0) {
        servedCustomer_ = customer;
        refusedPieces_.clear();
    }
    if (Flag(counter, "paid")) {
        // The customer takes its change and its bag.
        Idle();
        return true;
    }
    if (Number(counter, "onCounter", 0) > 0) {
        // The 0.2 s scan lock has passed by the next tap.
        const int slot = Number(counter, "scanned", 0) % kCounterSlots;
        const std::string unit = fmt::format("CounterSlot{}", slot);
        if (!InScene(unit)) {
            Idle();
            return true;
        }
        return Play(fmt::format("tap-object {}\nwait 0.25\n", unit));
    }
    const Json& payment = Field(counter, "payment");
    if (payment == "cash") {
        if (Flag(counter, "drawerOpen")) return GiveChange(counter);
        if (!InScene("CustomerCash")) {
            Idle();
            return true;
        }
        return Play("tap-object CustomerCash\nwait 0.3\n");
    }
    if (payment == "card") {
        if (Shown("CardTerminal")) return PayByCard(counter);
        if (!InScene("CustomerCard")) {
            Idle();
            return true;
        }
        return Play("tap-object CustomerCard\nwait 0.3\n");
    }
    // The customer lays out its goods or reaches for its money.
    Idle();
    return true;
}

bool PlayerBot::GiveChange(const Json& counter) {
    const int left = Cents(Field(counter, "due")) - Cents(Field(counter, "given"));
    if (left <= 0) return Press("CashConfirm", 0.5);
    // Largest piece first; a piece the drawer does not take now (the change lesson offers its
    // pieces one by one) is passed over until another piece goes in.
    const std::string piece = NextPiece(left, refusedPieces_);
    if (piece.empty()) {
        // Nothing the drawer takes fits what is left: start the change again.
        refusedPieces_.clear();
        if (CanPress("CashClear")) return Press("CashClear", 0.2);
        Stuck(fmt::format("the drawer takes no piece for the {} cents of change still due", left));
        return true;
    }
    if (!CanPress(piece)) {
        refusedPieces_.insert(piece);
        return true;
    }
    Press(piece, 0.1);
    const Json now = Section("counter");
    if (Cents(Field(now, "given")) == Cents(Field(counter, "given")))
        refusedPieces_.insert(piece);
    else
        refusedPieces_.clear();
    return true;
}

bool PlayerBot::PayByCard(const Json& counter) {
    std::string lines = "press KeyClear\n";
    for (const std::string& key : CardPresses(Cents(Field(counter, "bill")))) lines += "press " + key + "\nwait 0.05\n";
    return Play(lines + "press KeyOk\nwait 0.5\n");
}

}  // namespace runner
