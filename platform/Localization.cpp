/*
 * Holds a ready flag and the selected index in two atomics, beside a fixed table that turns an
 * index into a language. SelectLocale checks the flag, then the range, and only then stores, so a
 * refused call leaves the earlier selection in place.
 */
#include "platform/Localization.h"

#include <atomic>

#include "platform/Log.h"

namespace platform {

namespace {
std::atomic<bool> gInitialized{true};
std::atomic<int> gSelected{-1};
}  // namespace

bool Localization::IsInitialized() {
    return gInitialized;
}
void Localization::SetInitialized(bool initialized) {
    gInitialized = initialized;
}

const std::vector<Locale>& Localization::AvailableLocales() {
    // An index is a position in this table, from 0 for ARABIC to 10 for TURKISH, so reordering the
    // rows changes what callers select.
    static const std::vector<Locale> kLocales = {
        {"ar", "ARABIC"},  {"en", "ENGLISH"},  {"fr", "FRENCH"},  {"de", "GERMAN"},
        {"hi", "HINDI"},   {"ja", "JAPANESE"}, {"ko", "KOREAN"},  {"pt", "PORTUGUESE"},
        {"ru", "RUSSIAN"}, {"es", "SPANISH"},  {"tr", "TURKISH"},
    };
    return kLocales;
}

int Localization::SelectedIndex() {
    return gSelected;
}

bool Localization::SelectLocale(int index) {
    if (!gInitialized) {
        Log::Warning("Language {} not selected: the localization service is not ready", index);
        return false;
    }
    if (index < 0 || index >= static_cast<int>(AvailableLocales().size())) {
        Log::Error("No language at index {}", index);
        return false;
    }
    gSelected = index;
    Log::Info("Language: {}", AvailableLocales()[static_cast<size_t>(index)].name);
    return true;
}

void Localization::Reset() {
    gInitialized = true;
    gSelected = -1;
}

}  // namespace platform
