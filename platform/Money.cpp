#include "platform/Money.h"

#include <fmt/format.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Adds one unit in the last place of a string of decimal digits, carrying leftwards.
void IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string Money::Format(float amount) {
    return "$" + TwoDecimals(amount);
}

std::string Money::TwoDecimals(float amount) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
    if (amount == 0) return "0.00";

    // 7 significant digits, e.g. "-1.234568e+05": sign, digit, point, 6 digits, exponent.
    const std::string sci = fmt::format("{:.6e}", static_cast<double>(amount));
    const bool negative = sci[0] == '-';
    std::string_view body(sci);
    if (negative) body.remove_prefix(1);
    const size_t ePos = body.find('e');
    std::string digits;
    digits.push_back(body[0]);
    digits.append(body.substr(2, ePos - 2));
    const int exponent = std::atoi(std::string(body.substr(ePos + 1)).c_str());

    // Place the point: the value is 0.d1d2...d7 * 10^(exponent + 1).
    const int intDigits = exponent + 1;
    std::string whole, fraction;
    if (intDigits <= 0) {
        whole = "0";
        fraction = std::string(static_cast<size_t>(-intDigits), '0') + digits;
    } else if (intDigits >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<size_t>(intDigits) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<size_t>(intDigits));
        fraction = digits.substr(static_cast<size_t>(intDigits));
    }
    if (fraction.size() < 3) fraction.append(3 - fraction.size(), '0');

    std::string kept = whole + fraction.substr(0, 2);
    if (fraction[2] >= '5') IncrementDigits(kept);
    const size_t firstNonZero = kept.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return "0.00";
    // Keep at least one digit before the point.
    const size_t start = std::min(firstNonZero, kept.size() - 3);
    std::string text = negative ? "-" : "";
    text.append(kept, start, kept.size() - 2 - start);
    text.push_back('.');
    text.append(kept, kept.size() - 2, 2);
    return text;
}

double Money::RoundToCents(double value) {
    // Beyond 1e16 a double has no cents left to round, and scaling could overflow.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) return value;
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double cents = std::nearbyint(value * 100.0);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return cents / 100.0;
}

bool Money::CentsEqual(double a, double b) {
    return RoundToCents(a) == RoundToCents(b);
}

}  // namespace platform
