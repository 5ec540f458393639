/*
 * Remembers reported names in a function-local set, so a caller that asks again and again logs one
 * line.
 */
#include "core/PublishedPart.h"

#include <set>
#include <string>

#include "platform/Log.h"

namespace core {

void ReportMissingPart(std::string_view part) {
    static std::set<std::string, std::less<>> reported;
    if (reported.count(part)) return;
    reported.emplace(part);
    platform::Log::Info("No {} in this scene; what it would do is skipped", part);
}

}  // namespace core
