#pragma once
// The card terminal on the counter: digit keys, a point, back, clear and enter, and the display
// of what has been typed. The typed text is read whole, in cents; new players at shop level 0
// are shown the next key to press.
#include <array>
#include <string>

#include "customers/PaymentRules.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace customers {

class CardTerminal : public platform::Component {
public:
    template <typename T>
    using Ref = platform::Ref<T>;

    // Highlights by index: 0 to 9 the digits, 10 the point, 11 "ok", 12 "back".
    static constexpr int kPointKey = 10, kOkKey = 11, kBackKey = 12, kKeyCount = 13;
    static constexpr float kHintDelay = 1;

    std::array<Ref<platform::GameObject>, kKeyCount> atmDigits;  // shown while highlighted
    Ref<platform::Text> amountDisplayforCardMachine, totalPriceTxt2;
    Ref<platform::GameObject> cardPaymentScreen, cardPaymentMachine, card;

    std::string enteredAmount;
    std::string givingAmountStringforCard;  // the bill as it is to be typed ("12.50")
    int shopLevel = 0;                      // hints run at level 0

    void Open(Cents bill, bool cashierServes, int level);
    void Close();
    bool IsOpen() const;

    void OnDigitButtonPressed(char key);  // '0' to '9' or '.'
    void OnBackButtonPressed();
    void OnClearButtonPressed();
    void UpdateAmountDisplay();
    // Whether the typed text is the bill, to the cent; unreadable text is never accepted.
    bool Accepts(Cents bill) const;
    bool Readable() const { return PaymentRules::ParseTyped(enteredAmount).has_value(); }
    // Types the bill as the automatic entry does.
    void TypeBill();

    // The key hint: highlights the key to press next.
    void UpdateAnimation();
    void CheckDigit(int key);
    int HighlightedKey() const;

private:
    void HintLater();
    platform::Routine HintAfterDelay();
    static int KeyIndex(char key);
    platform::RoutineHandle hint_;
};

}  // namespace customers
