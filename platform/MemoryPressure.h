#pragma once
// Low memory, the counterpart of a phone's low-memory report. On Linux the kernel tells how
// long tasks stalled waiting for memory (its pressure stall information, "/proc/pressure/memory");
// the share of the last ten seconds in which some task stalled is the pressure. A source is
// read by the game's memory guard; what the guard frees is the engine's to give back:
// RequestTrim asks every cache that holds copies nothing uses any more to drop them (the
// window's renderer drops the meshes of objects gone), ReleaseFreedMemory hands the heap's free
// pages back to the system.
//
// Headless runs have no source (their runs repeat whatever the machine does); the window reads
// the kernel's where it has one. Tests set sources of their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PressureStall {
    double someAvg10 = 0;  // percent of the last 10 s some task waited for memory
    double fullAvg10 = 0;  // percent of the last 10 s every task did
};

class MemoryPressureSource {
public:
    virtual ~MemoryPressureSource() = default;
    // The pressure now, or nullopt when it cannot be read.
    virtual std::optional<PressureStall> Read() = 0;
};

// The kernel's file, read anew at every Read.
class PressureStallFile : public MemoryPressureSource {
public:
    static constexpr const char* kPath = "/proc/pressure/memory";
    explicit PressureStallFile(std::string path = kPath) : path_(std::move(path)) {}
    std::optional<PressureStall> Read() override;

private:
    std::string path_;
};

class MemoryPressure {
public:
    // From this share of stalled time on, memory is low.
    static constexpr double kLowSomeAvg10 = 10;

    // The "some" and "full" lines of a pressure file ("some avg10=1.50 avg60=..."); nullopt
    // without a sound "some" line. A "full" line is optional (older kernels have none).
    static std::optional<PressureStall> Parse(std::string_view text);
    static bool IsLow(const PressureStall& stall) { return stall.someAvg10 >= kLowSomeAvg10; }

    // The source the game's guard reads; null when there is none.
    static std::shared_ptr<MemoryPressureSource> Source();
    static void SetSource(std::shared_ptr<MemoryPressureSource> source);
    // The kernel's file where this system has one, else null.
    static std::shared_ptr<MemoryPressureSource> SystemSource();

    // Counts requests, so a cache sees a new one whenever it looks.
    static void RequestTrim();
    static uint64_t TrimRequests();
    // Returns the heap's free memory to the system (malloc_trim); counted for tests.
    static void ReleaseFreedMemory();
    static uint64_t Releases();
};

}  // namespace platform
