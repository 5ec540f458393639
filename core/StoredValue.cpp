/*
 * Reads settings with a check of type and range before the game uses them. The plain reads choose
 * between the stored value and the default; the bounded reads build on them, pull the result into
 * range and write a repair back. Money, Count and Bool are fixed uses of these.
 */
#include "core/StoredValue.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace core {

using platform::Log;
using platform::Prefs;
using platform::PrefType;

namespace {

// Expects a value already found out of range. With a low of 0, -5 is "negative"; with a low of
// -10, -20 is "too low".
template <class T>
const char* Why(T value, T low) {
    if (value < low) return value < 0 && low >= 0 ? "negative" : "too low";
    return "too high";
}

}  // namespace

float StoredValue::Float(std::string_view key, float defaultValue) {
    Prefs& prefs = Prefs::Current();
    auto type = prefs.TypeOf(key);
    // An absent key is normal, as on a first run, so it gives the default without a warning.
    if (!type) return defaultValue;
    if (*type == PrefType::Int) return static_cast<float>(prefs.GetInt(key, 0));
    if (*type == PrefType::String) {
        Log::Warning("Stored '{}' is a text, not a number; using {}", key, defaultValue);
        return defaultValue;
    }
    const float value = prefs.GetFloat(key, defaultValue);
    if (std::isfinite(value)) return value;
    Log::Warning("Stored '{}' is {}, not a number the game can use; using {}", key, value, defaultValue);
    return defaultValue;
}

int StoredValue::Int(std::string_view key, int defaultValue) {
    Prefs& prefs = Prefs::Current();
    auto type = prefs.TypeOf(key);
    if (!type) return defaultValue;
    if (*type == PrefType::Int) return prefs.GetInt(key, defaultValue);
    Log::Warning("Stored '{}' is not a whole number; using {}", key, defaultValue);
    return defaultValue;
}

float StoredValue::Float(std::string_view key, float defaultValue, float low, float high) {
    Prefs& prefs = Prefs::Current();
    // An infinity is repaired to its bound here, not to the default as the plain read does.
    const float value =
        prefs.TypeOf(key) == PrefType::Float ? prefs.GetFloat(key, defaultValue) : Float(key, defaultValue);
    // A NaN fails both comparisons and so goes on to the repair. A wrong-typed entry arrives here
    // as the default and, if that is in range, stays in the store as it was.
    if (value >= low && value <= high) return value;
    // NaN is tested first because it has no nearest bound. For Money, positive infinity becomes
    // 1e9.
    const float repaired = std::isnan(value) ? defaultValue : value < low ? low : high;
    Log::Warning("Stored '{}' is {} ({}; the game holds {} to {}); repaired to {}", key, value,
                 std::isnan(value) ? "not a number" : Why(value, low), low, high, repaired);
    prefs.SetFloat(key, repaired);
    return repaired;
}

int StoredValue::Int(std::string_view key, int defaultValue, int low, int high) {
    const int value = Int(key, defaultValue);
    if (value >= low && value <= high) return value;
    const int repaired = value < low ? low : high;
    Log::Warning("Stored '{}' is {} ({}; the game holds {} to {}); repaired to {}", key, value, Why(value, low),
                 low, high, repaired);
    // Written back so that the next read finds a value in range and does not warn again.
    Prefs::Current().SetInt(key, repaired);
    return repaired;
}

float StoredValue::Money(std::string_view key) {
    return Float(key, 0, -kMaxMoney, kMaxMoney);
}

int StoredValue::Count(std::string_view key) {
    // A stored -3 becomes 0.
    return Int(key, 0, 0, kMaxCount);
}

bool StoredValue::Bool(std::string_view key) {
    // Just 1 is true, so a stored 2 reads false.
    return Int(key, 0) == 1;
}

void StoredValue::SetBool(std::string_view key, bool value) {
    Prefs::Current().SetInt(key, value ? 1 : 0);
}

}  // namespace core
