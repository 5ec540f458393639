#pragma once
// Facts about the device the game runs on. Total memory picks the first graphics quality; it is
// read from the system once and can be overridden (tests, and $TOYSTORE_DEVICE_MEMORY_MB to
// play as a smaller phone would).
#include <optional>
#include <string_view>

namespace platform {

class DeviceInfo {
public:
    static constexpr const char* kMemoryEnvVar = "TOYSTORE_DEVICE_MEMORY_MB";

    // Megabytes of memory the device has; 0 when it cannot be told (logged once).
    static int TotalMemoryMB();
    // A fixed answer for TotalMemoryMB; nullopt goes back to the device's own.
    static void OverrideTotalMemoryMB(std::optional<int> megabytes);

    // The "MemTotal" line of a /proc/meminfo text in megabytes, or nullopt.
    static std::optional<int> ParseMemInfo(std::string_view text);
};

}  // namespace platform
