// The counter's money rules in whole cents: banknotes, the change verdict, typed amounts.
#include <gtest/gtest.h>

#include "customers/PaymentRules.h"

using customers::Cents;
using customers::ChangeVerdict;
using customers::PaymentRules;

// Bills on either side of each note's value fix the boundaries: 100 cents is covered by a 100 note
// exactly, while 101 already needs 500, so an equal note must count as enough.
TEST(PaymentRulesTest, TheCustomerHandsOverTheSmallestNoteThatCoversTheBill) {
    struct Case {
        Cents bill, note;
    } cases[] = {{50, 100},     {100, 100},    {101, 500},     {840, 1000},    {1000, 1000},
                 {1999, 2000},  {4999, 5000},  {5001, 10000},  {10000, 10000},
                 // Over 100 the customer brings enough hundreds: the change due is never negative.
                 {12345, 20000}, {30000, 30000}, {30001, 40000}};
    for (const Case& c : cases) {
        EXPECT_EQ(PaymentRules::BanknoteFor(c.bill), c.note) << c.bill;
        // Also guards the table itself: an expected note smaller than its bill would fail here
        // even if BanknoteFor returned it.
        EXPECT_GE(PaymentRules::BanknoteFor(c.bill) - c.bill, 0);
    }
}

// With 160 due, one cent short is TooLittle, and an overpayment passes up to 1000 cents: 1160 is
// accepted, 1161 is TooMuch.
TEST(PaymentRulesTest, ChangeIsJudgedInCents) {
    struct Case {
        Cents given, due;
        ChangeVerdict verdict;
    } cases[] = {{160, 160, ChangeVerdict::Accepted},  {159, 160, ChangeVerdict::TooLittle},
                 {260, 160, ChangeVerdict::Accepted},  {1160, 160, ChangeVerdict::Accepted},
                 {1161, 160, ChangeVerdict::TooMuch},  {1200, 160, ChangeVerdict::TooMuch},
                 {0, 0, ChangeVerdict::Accepted},      {1100, 160, ChangeVerdict::Accepted}};
    for (const Case& c : cases) EXPECT_EQ(PaymentRules::JudgeChange(c.given, c.due), c.verdict) << c.given;
}

TEST(PaymentRulesTest, AmountsRoundToTheSameCentWhateverTheFloatWidth) {
    EXPECT_EQ(PaymentRules::ToCents(12.5f), 1250);
    EXPECT_EQ(PaymentRules::ToCents(12.5), 1250);
    // The float nearest 12.49 lies slightly below it, so dropping the fraction after scaling in
    // double would give 1248; rounding gives 1249.
    EXPECT_EQ(PaymentRules::ToCents(12.49f), 1249);
    EXPECT_EQ(PaymentRules::ToCents(8.4f), 840);
    EXPECT_EQ(PaymentRules::ToCents(0.1f + 0.2f), 30);
}

// Readable text has at most six whole digits, at most one dot and no more than two decimals.
// Either side of the dot may be empty, but not both.
TEST(PaymentRulesTest, TypedTextIsReadWholeOrNotAtAll) {
    struct Case {
        const char* text;
        Cents cents;  // -1: unreadable
    } cases[] = {{"12.5", 1250},   {"12.50", 1250},  {"12.49", 1249},   {"100.00", 10000}, {"123456.78", 12345678},
                 {"7", 700},       {".5", 50},       {"5.", 500},       {"", -1},          {".", -1},
                 {"12.5.0", -1},   {"12,50", -1},    {"12.505", -1},    {"-3", -1},        {"1234567", -1},
                 {" 12", -1}};
    for (const Case& c : cases) {
        const auto parsed = PaymentRules::ParseTyped(c.text);
        // A failed parse of a readable case turns into -1, which matches no expected amount, so it
        // is reported without reading an empty optional.
        if (c.cents < 0)
            EXPECT_FALSE(parsed.has_value()) << c.text;
        else
            EXPECT_EQ(parsed.value_or(-1), c.cents) << c.text;
    }
}

// Accepted text may still be unfinished: a lone dot can be typed although ParseTyped refuses it.
// After six whole digits a seventh is refused, but a dot still fits.
TEST(PaymentRulesTest, TheKeypadTakesOnlyKeysThatKeepTheTextReadable) {
    EXPECT_TRUE(PaymentRules::CanType("", '.'));
    EXPECT_TRUE(PaymentRules::CanType("100.0", '0'));
    EXPECT_FALSE(PaymentRules::CanType("12.5", '.'));
    EXPECT_FALSE(PaymentRules::CanType("12.50", '1'));
    EXPECT_FALSE(PaymentRules::CanType("123456", '7'));
    EXPECT_TRUE(PaymentRules::CanType("123456", '.'));
}

// The pieces stand for digits and need not add up to the amount: 160 gives 100 and 50, and in 1237
// the 1 and the 2 give 100 each, the 3 gives 50 and the 7 gives 10.
TEST(PaymentRulesTest, AutomaticChangeShowsOnePiecePerNonZeroDigit) {
    EXPECT_EQ(PaymentRules::AutoChangePieces(160), (std::vector<Cents>{100, 50}));
    EXPECT_EQ(PaymentRules::AutoChangePieces(1237), (std::vector<Cents>{100, 100, 50, 10}));
    EXPECT_EQ(PaymentRules::AutoChangePieces(1214), (std::vector<Cents>{100, 100, 25, 1}));
    EXPECT_EQ(PaymentRules::AutoChangePieces(591), (std::vector<Cents>{500, 50, 1}));
    EXPECT_TRUE(PaymentRules::AutoChangePieces(0).empty());
    EXPECT_TRUE(PaymentRules::AutoChangePieces(-50).empty());
}
