/*
 * Reports total memory in megabytes: an override comes first, then a measurement taken once and
 * kept. Measure prefers a valid environment value and otherwise parses /proc/meminfo; one mutex
 * guards both stored values.
 */
#include "platform/DeviceInfo.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/Log.h"

namespace platform {

namespace {
std::mutex gMutex;
std::optional<int> gOverride;
std::optional<int> gMeasured;

int Measure() {
    if (const char* env = std::getenv(DeviceInfo::kMemoryEnvVar); env && *env) {
        int mb = 0;
        std::string_view s(env);
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), mb);
        // The whole text must be a positive number: "2048MB" is refused because parsing stops at
        // the M.
        if (ec == std::errc() && p == s.data() + s.size() && mb > 0) return mb;
        Log::Warning("{}='{}' is not a number of megabytes; using the device's memory",
                     DeviceInfo::kMemoryEnvVar, env);
    }
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    text << in.rdbuf();
    if (auto mb = DeviceInfo::ParseMemInfo(text.str())) return *mb;
    Log::Warning("The device's memory size cannot be read; taking it as unknown");
    return 0;
}
}  // namespace

int DeviceInfo::TotalMemoryMB() {
    std::lock_guard lock(gMutex);
    if (gOverride) return *gOverride;
    // A result of 0 is kept as well, so a failed measurement is neither repeated nor logged again.
    if (!gMeasured) gMeasured = Measure();
    return *gMeasured;
}

void DeviceInfo::OverrideTotalMemoryMB(std::optional<int> megabytes) {
    std::lock_guard lock(gMutex);
    gOverride = megabytes;
}

std::optional<int> DeviceInfo::ParseMemInfo(std::string_view text) {
    constexpr std::string_view kKey = "MemTotal:";
    size_t at = text.find(kKey);
    if (at == std::string_view::npos) return std::nullopt;
    // from_chars does not skip leading blanks, so the padding after the key has to be stepped over
    // first.
    size_t i = at + kKey.size();
    while (i < text.size() && text[i] == ' ') ++i;
    long long kb = 0;
    auto [p, ec] = std::from_chars(text.data() + i, text.data() + text.size(), kb);
    if (ec != std::errc() || kb <= 0) return std::nullopt;
    // The value is in kB and rounds down: 2000000 becomes 1953.
    return static_cast<int>(kb / 1024);
}

}  // namespace platform
