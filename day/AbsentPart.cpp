/*
 * Logs each pairing of a missing part and a skipped request once, remembering the pairs in a
 * shared set until Reset empties it.
 */
#include "day/AbsentPart.h"

#include <set>
#include <string>

#include "platform/Log.h"

namespace day {

namespace {
std::set<std::string, std::less<>>& Logged() {
    static std::set<std::string, std::less<>> logged;
    return logged;
}
}  // namespace

void AbsentPart::Note(std::string_view part, std::string_view what) {
    std::string key = std::string(part) + ": " + std::string(what);
    // insert reports false for a pair already in the set, so repeats stop here.
    if (!Logged().insert(key).second) return;
    platform::Log::Info("No {} in this scene; skipped: {}", part, what);
}

void AbsentPart::Reset() {
    Logged().clear();
}

}  // namespace day
