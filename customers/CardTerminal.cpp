/*
 * Keeps the amount typed for a card payment as text, edits it one key at a time and compares it
 * with the bill in cents. Each key press redraws the display, turns the highlights off and
 * restarts a delayed hint, which runs at shop level 0. Open stores the bill's text, from which
 * both the hint and TypeBill work. Accepts only answers whether the amount is right; closing the
 * terminal is left to the caller.
 */
#include "customers/CardTerminal.h"

#include "platform/Money.h"
#include "presentation/SoundManager.h"

namespace customers {

using namespace platform;
using presentation::SoundManager;

int CardTerminal::KeyIndex(char key) {
    if (key >= '0' && key <= '9') return key - '0';
    if (key == '.') return kPointKey;
    return -1;
}

bool CardTerminal::IsOpen() const {
    return cardPaymentScreen && cardPaymentScreen->ActiveSelf();
}

void CardTerminal::Open(Cents bill, bool cashierServes, int level) {
    shopLevel = level;
    givingAmountStringforCard = PaymentRules::BillText(bill);
    enteredAmount.clear();
    UpdateAmountDisplay();
    if (card) card->SetActive(true);
    if (cardPaymentScreen) cardPaymentScreen->SetActive(true);
    // With a cashier serving, the screen with the bill still opens but the keypad is not turned
    // on.
    if (cardPaymentMachine && !cashierServes) cardPaymentMachine->SetActive(true);
    if (totalPriceTxt2) totalPriceTxt2->text = "$ " + PaymentRules::BillText(bill);
    // No key has the index -1, so this turns every highlight off.
    CheckDigit(-1);
    HintLater();
}

void CardTerminal::Close() {
    hint_.Stop();
    enteredAmount.clear();
    UpdateAmountDisplay();
    CheckDigit(-1);
    for (auto* object : {&cardPaymentScreen, &cardPaymentMachine, &card})
        if (*object) (*object)->SetActive(false);
}

void CardTerminal::OnDigitButtonPressed(char key) {
    if (KeyIndex(key) < 0) return;
    // A key that would make the text unreadable is not taken, so the display never shows an
    // amount the terminal cannot read.
    if (PaymentRules::CanType(enteredAmount, key)) enteredAmount.push_back(key);
    UpdateAmountDisplay();
    CheckDigit(-1);
    HintLater();
}

void CardTerminal::OnBackButtonPressed() {
    if (!enteredAmount.empty()) enteredAmount.pop_back();
    UpdateAmountDisplay();
    CheckDigit(-1);
    HintLater();
}

void CardTerminal::OnClearButtonPressed() {
    enteredAmount.clear();
    UpdateAmountDisplay();
    CheckDigit(-1);
    HintLater();
}

void CardTerminal::UpdateAmountDisplay() {
    SoundManager::Play(&SoundManager::cardMachine);
    if (amountDisplayforCardMachine)
        amountDisplayforCardMachine->text = enteredAmount.empty() ? "0" : enteredAmount;
}

bool CardTerminal::Accepts(Cents bill) const {
    const auto typed = PaymentRules::ParseTyped(enteredAmount);
    return typed && *typed == bill;
}

void CardTerminal::TypeBill() {
    enteredAmount = givingAmountStringforCard;
    UpdateAmountDisplay();
}

void CardTerminal::HintLater() {
    if (shopLevel != 0) return;
    // The wait starts over with each key, so a hint meant for the previous text cannot light up in
    // the middle of typing.
    hint_.Stop();
    hint_ = StartRoutine(HintAfterDelay());
}

Routine CardTerminal::HintAfterDelay() {
    co_await WaitSeconds(kHintDelay);
    UpdateAnimation();
}

void CardTerminal::UpdateAnimation() {
    if (shopLevel > 1) return;
    const std::string& bill = givingAmountStringforCard;
    if (enteredAmount.empty()) {
        CheckDigit(bill.empty() ? -1 : KeyIndex(bill.front()));
    } else if (enteredAmount == bill) {
        CheckDigit(kOkKey);
    } else {
        // With the bill "12.50", typed "12" matches so far and lights the point; typed "13"
        // differs at its last character and lights back. Typed "12.500" is longer than the bill,
        // so the length test sends it to back before bill[last] is read.
        const size_t last = enteredAmount.size() - 1;
        if (last < bill.size() && enteredAmount[last] == bill[last] &&
            enteredAmount.compare(0, last, bill, 0, last) == 0)
            CheckDigit(last + 1 < bill.size() ? KeyIndex(bill[last + 1]) : -1);
        else
            CheckDigit(kBackKey);
    }
}

void CardTerminal::CheckDigit(int key) {
    for (int i = 0; i < kKeyCount; ++i)
        if (auto* highlight = atmDigits[static_cast<size_t>(i)].Get()) {
            highlight->SetActive(i == key);
            highlight->localScale = Vector3::One();
        }
}

int CardTerminal::HighlightedKey() const {
    for (int i = 0; i < kKeyCount; ++i)
        if (const auto* highlight = atmDigits[static_cast<size_t>(i)].Get(); highlight && highlight->ActiveSelf())
            return i;
    return -1;
}

}  // namespace customers
