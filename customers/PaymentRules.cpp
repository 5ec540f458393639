/*
 * Converts amounts between floating point and whole cents, reads typed amounts, and chooses the
 * notes and pieces used in paying. Floats come in through ToCents and leave through FromCents, and
 * the arithmetic between them stays on integers. CanType tries a key by running ParseTyped on the
 * text it would produce, so the two share one set of rules. AutoChangePieces works from the digits
 * that BillText prints, not from dividing the cents. No state is kept between calls.
 */
#include "customers/PaymentRules.h"

#include <cmath>

#include "platform/Money.h"

namespace customers {

Cents PaymentRules::ToCents(double amount) {
    // The product can land just under a whole number (0.29 * 100.0 gives 28.999...), so llround is
    // needed; a bare cast would cut it to 28.
    return static_cast<Cents>(std::llround(platform::Money::RoundToCents(amount) * 100.0));
}

float PaymentRules::FromCents(Cents cents) {
    return static_cast<float>(static_cast<double>(cents) / 100.0);
}

Cents PaymentRules::BanknoteFor(Cents bill) {
    for (Cents note : {100, 500, 1000, 2000, 5000, 10000})
        if (bill <= note) return note;
    // Adding 9999 makes the integer division round up: 12050 becomes 22049 / 10000 = 2, so two
    // notes, 20000 cents. An exact 20000 still gives 2.
    const Cents hundreds = (bill + 9999) / 10000;
    return hundreds * 10000;
}

ChangeVerdict PaymentRules::JudgeChange(Cents given, Cents due) {
    if (given < due) return ChangeVerdict::TooLittle;
    // Exactly 1000 cents over is still accepted; 1001 is the first excess refused.
    if (given - due > kMostExcessCents) return ChangeVerdict::TooMuch;
    return ChangeVerdict::Accepted;
}

std::optional<Cents> PaymentRules::ParseTyped(std::string_view text) {
    Cents whole = 0, fraction = 0;
    int wholeDigits = 0, decimals = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                if (++decimals > 2) return std::nullopt;
                fraction = fraction * 10 + (c - '0');
            } else {
                // The digit limit also bounds the value: whole stays at or below 999999, so the
                // sums here cannot overflow.
                if (++wholeDigits > kMostWholeDigits) return std::nullopt;
                whole = whole * 10 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text and a lone point, while ".5" and "5." both pass with one digit.
    if (wholeDigits == 0 && decimals == 0) return std::nullopt;
    // One decimal means tenths: "12.5" leaves fraction at 5, which becomes 50 for a result of
    // 1250. "12.05" has two decimals and keeps its 5.
    if (decimals == 1) fraction *= 10;
    return whole * 100 + fraction;
}

bool PaymentRules::CanType(std::string_view typed, char key) {
    // At nine characters, as in "999999.99", every key is refused before any parsing.
    if (static_cast<int>(typed.size()) >= kMostTypedChars) return false;
    std::string next(typed);
    next.push_back(key);
    // A lone point is a fine start ("." then "5"); the parse wants a digit, so test with one.
    if (next == ".") return true;
    return ParseTyped(next).has_value();
}

std::string PaymentRules::BillText(Cents bill) {
    return platform::Money::TwoDecimals(FromCents(bill));
}

std::vector<Cents> PaymentRules::AutoChangePieces(Cents due) {
    std::vector<Cents> pieces;
    if (due <= 0) return pieces;
    const std::string text = BillText(due);
    const size_t pointAt = text.find('.');
    // For 736 cents the text is "7.36": 7 gives 500, 3 gives 50 and 6 gives 10. The pieces stand
    // for digits, so their sum (560 here) need not equal the amount due.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '1' || c > '9') continue;  // a "0" and the point give nothing
        const int digit = c - '0';
        if (i < pointAt) {
            pieces.push_back(digit >= 5 ? 500 : 100);
        } else if (i == pointAt + 1) {
            pieces.push_back(digit >= 3 ? 50 : 25);
        } else {
            pieces.push_back(digit >= 5 ? 10 : 1);
        }
    }
    return pieces;
}

}  // namespace customers
