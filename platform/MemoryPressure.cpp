/*
 * Turns the kernel's memory pressure text into percentages and holds the process-wide source and
 * two counters. The mutex guards the source pointer, while the counters are atomic and need no
 * lock. RequestTrim frees nothing itself: it raises a number that others can compare with the last
 * one they saw.
 */
#include "platform/MemoryPressure.h"

#include <malloc.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

namespace platform {

namespace {

std::mutex gMutex;
std::shared_ptr<MemoryPressureSource> gSource;
std::atomic<uint64_t> gTrimRequests{0};
std::atomic<uint64_t> gReleases{0};

// The value of "avg10=" on the line that starts with `kind`, when it is a share in percent.
std::optional<double> Avg10(std::string_view text, std::string_view kind) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The kind must be followed by a space, so "some" does not match a line starting with
        // "something"; the size test keeps that index inside the line.
        if (line.substr(0, kind.size()) != kind || line.size() == kind.size() || line[kind.size()] != ' ')
            continue;
        constexpr std::string_view kKey = " avg10=";
        const size_t at = line.find(kKey);
        if (at == std::string_view::npos) return std::nullopt;
        const char* first = line.data() + at + kKey.size();
        double value = 0;
        auto [p, ec] = std::from_chars(first, line.data() + line.size(), value);
        // The number must end at a space or the line's end: "1.50 avg60=" gives 1.5, "1.50x" is
        // refused.
        if (ec != std::errc() || p == first || (p != line.data() + line.size() && *p != ' ')) return std::nullopt;
        if (!std::isfinite(value) || value < 0 || value > 100) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PressureStall> PressureStallFile::Read() {
    std::ifstream in(path_);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return MemoryPressure::Parse(text.str());
}

std::optional<PressureStall> MemoryPressure::Parse(std::string_view text) {
    const std::optional<double> some = Avg10(text, "some");
    if (!some) return std::nullopt;
    // A missing or malformed "full" line counts as 0.
    return PressureStall{*some, Avg10(text, "full").value_or(0)};
}

std::shared_ptr<MemoryPressureSource> MemoryPressure::Source() {
    std::lock_guard lock(gMutex);
    // The caller's copy keeps the source alive even if SetSource replaces it meanwhile.
    return gSource;
}

void MemoryPressure::SetSource(std::shared_ptr<MemoryPressureSource> source) {
    std::lock_guard lock(gMutex);
    gSource = std::move(source);
}

std::shared_ptr<MemoryPressureSource> MemoryPressure::SystemSource() {
    auto file = std::make_shared<PressureStallFile>();
    // A trial read, so a file that opens but has no sound "some" line also gives null.
    if (!file->Read()) return nullptr;
    return file;
}

void MemoryPressure::RequestTrim() {
    ++gTrimRequests;
}

uint64_t MemoryPressure::TrimRequests() {
    return gTrimRequests;
}

void MemoryPressure::ReleaseFreedMemory() {
    malloc_trim(0);
    ++gReleases;
}

uint64_t MemoryPressure::Releases() {
    return gReleases;
}

}  // namespace platform
