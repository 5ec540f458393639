/*
 * Checks a seeded random generator, and how money is printed and rounded. The random draws come
 * from one shared stream, so each test seeds it first, and the number and order of calls after
 * that decide the results. The money tests are tables of inputs and exact results. They pin down
 * two different rules for halves: printing sends them away from zero, while rounding to cents
 * sends them to the even cent.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/Money.h"
#include "platform/Random.h"

using namespace platform;

namespace {

// Mixes the three kinds of draw, so a change in how much of the stream one of them uses shifts
// what follows. A double holds ints and floats exactly, which lets whole sequences be compared
// with ==.
std::vector<double> MixedDraws(std::uint64_t seed) {
    Random::Seed(seed);
    std::vector<double> draws;
    for (int i = 0; i < 200; ++i) {
        draws.push_back(Random::Range(-50, 50));
        draws.push_back(Random::Range(0.0f, 10.0f));
        draws.push_back(Random::Value());
    }
    return draws;
}

TEST(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(MixedDraws(42), MixedDraws(42));
    EXPECT_NE(MixedDraws(42), MixedDraws(43));
}

// The stream is the standard's mt19937_64, whose output is fixed for every standard library,
// and a range whose size divides 2^64 takes the draw's low bits: no library distribution is
// involved, so seeded runs replay the same on every platform.
TEST(RandomTest, DrawsComeFromTheStandardEngineWithoutLibraryDistributions) {
    Random::Seed(20240607);
    std::mt19937_64 reference(20240607);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::NextUInt64(), reference());
    // The range 10 to 18 has 8 values, so % 8 keeps the lowest three bits. The reference stays in
    // step only if each call uses exactly one draw.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(10, 18), 10 + static_cast<int>(reference() % 8));
    for (int i = 0; i < 100; ++i) {
        // The shift leaves 24 bits, 0 to 16777215. Dividing by that largest value makes both 0 and
        // 1 reachable.
        EXPECT_EQ(Random::Value(), static_cast<float>(static_cast<double>(reference() >> 40) / 16777215.0));
    }
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndReachEveryValue) {
    Random::Seed(7);
    struct Case {
        int min, max;
    };
    for (const Case c :
         {Case{0, 1}, Case{-3, 4}, Case{0, 38}, Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // One slot for each value that can occur: -3 to 4 gives 7 slots, and a draw of -3 lands in
        // slot 0.
        std::vector<int> hits(static_cast<size_t>(static_cast<long long>(c.max) - c.min), 0);
        for (int i = 0; i < 20000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++hits[static_cast<size_t>(static_cast<long long>(v) - c.min)];
        }
        // Even the widest case, with 38 values, expects over 500 hits per slot, so an empty slot
        // means the value is not being reached.
        for (int h : hits) EXPECT_GT(h, 0);
    }
    for (int i = 0; i < 20000; ++i) {
        // This range holds 2^32 - 1 values, more than an int can count, so a size computed as int
        // would overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, IntegerRangeIsUnbiased) {
    Random::Seed(99);
    std::array<int, 3> hits{};
    constexpr int kDraws = 300000;
    for (int i = 0; i < kDraws; ++i) ++hits[static_cast<size_t>(Random::Range(0, 3))];
    // Each value should come up 100000 times, give or take 3000.
    for (int h : hits) EXPECT_NEAR(h, kDraws / 3, kDraws / 100);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    Random::Seed(11);
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        float r = Random::Range(-2.5f, 7.25f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.25f);
        // The width of this range exceeds the largest float, so computing max - min in float would
        // give infinity.
        float wide = Random::Range(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(wide));
        // Reversed float bounds still draw from between them, whereas a reversed int range gives
        // its first argument.
        float reversed = Random::Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, DegenerateRangesGiveTheLowerBound) {
    Random::Seed(1);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN or infinite upper bound leaves no usable width, so the lower bound comes back. If the
    // lower bound is itself NaN, the result is NaN, which needs isnan because it equals nothing.
    EXPECT_EQ(Random::Range(2.0f, nan), 2.0f);
    EXPECT_TRUE(std::isnan(Random::Range(nan, 2.0f)));
    EXPECT_EQ(Random::Range(0.0f, std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(MoneyTest, FormatShowsTwoDecimalsWithAPoint) {
    struct Case {
        float amount;
        const char* text;
    };
    const Case cases[] = {
        {12.5f, "$12.50"},
        {0.0f, "$0.00"},
        {-0.0f, "$0.00"},
        {-3.0f, "$-3.00"},
        {40.0f, "$40.00"},
        {0.1f, "$0.10"},
        {1234567.0f, "$1234567.00"},  // no grouping
        {0.125f, "$0.13"},            // a decimal half goes away from zero
        {-0.125f, "$-0.13"},
        {2.675f, "$2.68"},     // the float is 2.67499995..., its 7 digits are 2.675000
        {1.005f, "$1.01"},     // likewise 1.00499999...
        {99.995f, "$100.00"},  // the carry runs into a new digit
        {9.999999f, "$10.00"},
        {0.004f, "$0.00"},
        {-0.004f, "$0.00"},  // no minus sign on a zero
        {-0.005f, "$-0.01"},
        {1e-20f, "$0.00"},
        {123456789.0f, "$123456800.00"},  // 7 significant digits
        {3e10f, "$30000000000.00"},
        {std::numeric_limits<float>::quiet_NaN(), "$NaN"},
        {std::numeric_limits<float>::infinity(), "$Infinity"},
        {-std::numeric_limits<float>::infinity(), "$-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::Format(c.amount), c.text) << c.amount;
        // Both functions have to agree on the digits, and the sign belongs to the number: -3 gives
        // "-3.00" and so "$-3.00".
        EXPECT_EQ("$" + Money::TwoDecimals(c.amount), c.text);
    }
}

TEST(MoneyTest, RoundToCentsSendsHalvesToTheEvenCent) {
    struct Case {
        double value, cents;
    };
    // 0.125 * 100 is 12.5 and goes to 12, while 0.135 * 100 is 13.5 and goes to 14. 1.005 * 100
    // comes out just under 100.5, so it becomes 100 without being a tie.
    const Case cases[] = {
        // The products value * 100 are exact halves: the even cent wins.
        {0.125, 0.12},
        {0.135, 0.14},
        {0.025, 0.02},
        {0.015, 0.02},
        {0.045, 0.04},
        {0.155, 0.16},
        {10.245, 10.24},
        {1.115, 1.12},
        {2.675, 2.68},
        {0.005, 0.0},
        {-0.125, -0.12},
        {-0.135, -0.14},
        {12345678.125, 12345678.12},
        {12345678.135, 12345678.14},
        // The double lies off the half, so ordinary rounding applies.
        {0.145, 0.14},
        {1.005, 1.0},
        {0.285, 0.28},
        {0.035, 0.04},
        {4.35, 4.35},
        {-2.5, -2.5},
        {0.0, 0.0},
        {1e16, 1e16},
        {-3e20, -3e20},
    };
    // The comparison is exact, so the result must be the very double that the literal denotes,
    // also for amounts too large to have cents.
    for (const auto& c : cases) EXPECT_EQ(Money::RoundToCents(c.value), c.cents) << c.value;
    EXPECT_TRUE(std::isnan(Money::RoundToCents(std::nan(""))));
}

TEST(MoneyTest, CentsEqualComparesRoundedAmounts) {
    struct Case {
        double a, b;
        bool equal;
    };
    // Each side is rounded before comparing, so no fixed tolerance applies: 0.125 becomes 0.12 and
    // differs from 0.13, though it lies only half a cent away. 1.006 becomes 1.01 and so differs
    // from 1.
    const Case cases[] = {
        {0.125, 0.12, true},
        {0.125, 0.13, false},
        {0.135, 0.14, true},
        {0.1 + 0.2, 0.3, true},
        {static_cast<double>(10.0f - 9.9f), 0.1, true},  // change computed in floats
        {1.004, 1.0, true},
        {1.006, 1.0, false},
        {-0.004, 0.0, true},
        {5.0, 5.01, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::CentsEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

}  // namespace
