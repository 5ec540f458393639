#pragma once
// The counter's money rules, in whole cents so that a comparison never depends on how wide the
// float holding an amount is: the banknotes a customer hands over, the verdict on the change the
// player gives, what the card terminal accepts, and the pieces the automatic change shows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace customers {

using Cents = std::int64_t;

enum class ChangeVerdict { TooLittle, TooMuch, Accepted };

class PaymentRules {
public:
    static constexpr Cents kMostExcessCents = 1000;  // more than 10.00 over is refused
    // Digits a typed bill may have before its point: a full counter of the dearest goods fits.
    static constexpr int kMostWholeDigits = 6;
    // The longest text the terminal takes: the whole digits, the point and two decimals.
    static constexpr int kMostTypedChars = kMostWholeDigits + 3;

    // The amount rounded to the nearest cent, halves to the even cent.
    static Cents ToCents(double amount);
    static float FromCents(Cents cents);

    // The smallest banknote (1, 5, 10, 20, 50, 100) that covers the bill; a bill over 100 is
    // paid with as many 100 notes as it takes, so the change due is never negative.
    static Cents BanknoteFor(Cents bill);

    static ChangeVerdict JudgeChange(Cents given, Cents due);

    // A typed amount: digits with at most one point and at most two decimals after it, at most
    // kMostWholeDigits before it. Anything else (a second point, a comma, a sign, nothing at all)
    // is unreadable rather than half-read.
    static std::optional<Cents> ParseTyped(std::string_view text);
    // Whether the key may be appended to the typed text without breaking the rules above.
    static bool CanType(std::string_view typed, char key);

    // The bill as the terminal wants it typed: two decimals and a point ("12.50").
    static std::string BillText(Cents bill);

    // The pieces (as cents) the automatic change lays on the tray for the change due: one piece
    // per non-zero digit of its two-decimal text, by the digit and its place.
    static std::vector<Cents> AutoChangePieces(Cents due);
};

}  // namespace customers
