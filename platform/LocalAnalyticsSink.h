#pragma once
// Analytics on a desktop: every event as one JSON line appended to "Analytics/events.jsonl" in
// the data folder ({"time": wall clock, "name": ..., "params": {...}}), every impression's
// revenue to "Analytics/revenue.jsonl" beside it. Lines are kept in memory and appended on
// Flush (on pause and at quit, and whenever many wait); a file that would grow past the size cap
// is renamed to "<name>.1.jsonl" first (the one before it goes), so the folder stays bounded.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AnalyticsSink.h"

namespace platform {

class LocalAnalyticsSink : public AnalyticsSink {
public:
    static constexpr const char* kFolder = "Analytics";
    static constexpr const char* kEventsFile = "events.jsonl";
    static constexpr const char* kRevenueFile = "revenue.jsonl";
    static constexpr std::uintmax_t kDefaultCap = 1 << 20;
    static constexpr size_t kFlushAfterLines = 256;
    static constexpr size_t kMaxPendingLines = 8192;

    explicit LocalAnalyticsSink(std::filesystem::path folder, std::uintmax_t capBytes = kDefaultCap);
    ~LocalAnalyticsSink() override;

    bool Available() override;
    bool Record(std::string_view name, const Parameters& parameters) override;
    bool RecordRevenue(const AdImpression& impression, const Parameters& extra) override;
    void Flush() override;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    struct File {
        std::string name;
        std::vector<std::string> pending;
    };
    void Append(File& file, std::string line);
    bool Write(File& file);

    std::filesystem::path folder_;
    std::uintmax_t cap_;
    File events_{kEventsFile, {}};
    File revenue_{kRevenueFile, {}};
};

}  // namespace platform
