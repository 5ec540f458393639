#pragma once
// Reads of the settings store that tell a value of the wrong type from an absent one. The
// store itself answers a wrong-typed read with the default in silence; the game wants the
// repair logged, and a whole number where a decimal is expected taken at its value.
//
// The store is a file on the player's device and may hold anything: the bounded reads repair a
// value the game cannot hold (an infinite balance, a level past any count) to the nearest sound
// one, write the repair back and log it, so no arithmetic on a stored value overflows.
#include <string_view>

namespace core {

class StoredValue {
public:
    // The most money a balance or a day's total holds, either way: far above any real play,
    // yet exact to the dollar and far from a float's overflow.
    static constexpr float kMaxMoney = 1e9f;
    // The highest count (levels, sessions, energy, customers) the game holds: adding a day's
    // worth to it cannot overflow an int.
    static constexpr int kMaxCount = 1'000'000'000;

    // The float at key; an int there is taken as its value; a string gives the default (logged),
    // as does a value that is not a finite number.
    static float Float(std::string_view key, float defaultValue);
    // The int at key; a float or string there gives the default (logged).
    static int Int(std::string_view key, int defaultValue);
    // The same, held to [low, high]: a value outside is repaired to the nearest bound (a NaN to
    // the default), written back and logged.
    static float Float(std::string_view key, float defaultValue, float low, float high);
    static int Int(std::string_view key, int defaultValue, int low, int high);
    // A balance or day total: Float within ±kMaxMoney, 0 when absent.
    static float Money(std::string_view key);
    // A count: Int within 0 to kMaxCount, 0 when absent.
    static int Count(std::string_view key);
    // A bool is stored as the int 1; absent or anything else reads false.
    static bool Bool(std::string_view key);
    static void SetBool(std::string_view key, bool value);
};

}  // namespace core
