#include "core/StoredValue.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace core {

using platform::Log;
using platform::Prefs;
using platform::PrefType;

float StoredValue::Float(std::string_view key, float defaultValue) {
    Prefs& prefs = Prefs::Current();
    auto type = prefs.TypeOf(key);
    if (!type) return defaultValue;
    if (*type == PrefType::Float) return prefs.GetFloat(key, defaultValue);
    if (*type == PrefType::Int) return static_cast<float>(prefs.GetInt(key, 0));
    Log::Warning("Stored '{}' is a text, not a number; using {}", key, defaultValue);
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

bool StoredValue::Bool(std::string_view key) {
    return Int(key, 0) == 1;
}

void StoredValue::SetBool(std::string_view key, bool value) {
    Prefs::Current().SetInt(key, value ? 1 : 0);
}

}  // namespace core
