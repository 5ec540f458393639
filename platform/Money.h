#pragma once
// Money is a float amount of dollars. Labels show it with two decimals whatever the device
// language, and the counter compares amounts after rounding both to cents.
#include <string>

namespace platform {

class Money {
public:
    // "$" and TwoDecimals(amount): 12.5 -> "$12.50", -3 -> "$-3.00".
    static std::string Format(float amount);

    // The amount with exactly two decimals, a point and no grouping, written the way the game's
    // runtime writes a float with "F2": the float is first taken to 7 significant digits and
    // that decimal is then rounded half away from zero (0.125 -> "0.13", 1.005f -> "1.01").
    // A result that rounds to zero carries no minus sign. NaN and infinities read "NaN",
    // "Infinity" and "-Infinity".
    static std::string TwoDecimals(float amount);

    // The nearest whole cent, halves to the even cent, computed on the double value:
    // value * 100 in double arithmetic, rounded to nearest-even, / 100. So 0.125 -> 0.12 and
    // 0.135 -> 0.14 (both products are exact halves), but 1.005 -> 1.00 because its double lies
    // below the half. Values of 1e16 and beyond are returned unchanged.
    static double RoundToCents(double value);

    // True when both amounts round to the same cent.
    static bool CentsEqual(double a, double b);
};

}  // namespace platform
