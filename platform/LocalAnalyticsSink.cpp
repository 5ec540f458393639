/*
 * Collects analytics events and ad revenue as JSON lines in memory and appends them to two files.
 * Record and RecordRevenue build a line and pass it to Append, which calls Write once enough lines
 * wait; Flush and the destructor write whatever is left. Each file has its own list of waiting
 * lines, which is emptied only after a successful write.
 */
#include "platform/LocalAnalyticsSink.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/WallClock.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The device's local time, ISO 8601 to the second.
std::string Now() {
    const DateTime t = WallClock::Now();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                       t.Second());
}

nlohmann::ordered_json ParametersObject(const AnalyticsSink::Parameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) object[key] = value;
    return object;
}

}  // namespace

LocalAnalyticsSink::LocalAnalyticsSink(fs::path folder, std::uintmax_t capBytes)
    : folder_(std::move(folder)), cap_(capBytes) {}

LocalAnalyticsSink::~LocalAnalyticsSink() { Flush(); }

bool LocalAnalyticsSink::Available() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) Log::Error("Analytics cannot use {}: {}", folder_.string(), ec.message());
    return !ec;
}

bool LocalAnalyticsSink::Record(std::string_view name, const Parameters& parameters) {
    nlohmann::ordered_json line = {{"time", Now()}, {"name", std::string(name)}};
    if (!parameters.empty()) line["params"] = ParametersObject(parameters);
    Append(events_, jsonrecord::Dump(line, -1));
    // True means the line was queued; a later write failure shows up only in the log.
    return true;
}

bool LocalAnalyticsSink::RecordRevenue(const AdImpression& impression, const Parameters& extra) {
    nlohmann::ordered_json line = {{"time", Now()}, {"network", impression.network},
                                   {"format", impression.format},         {"unit", impression.unit},
                                   {"placement", impression.placement},   {"revenue", impression.revenue},
                                   {"currency", "USD"}};
    if (!extra.empty()) line["params"] = ParametersObject(extra);
    Append(revenue_, jsonrecord::Dump(line, -1));
    return true;
}

void LocalAnalyticsSink::Append(File& file, std::string line) {
    file.pending.push_back(std::move(line));
    // The conditions run in order. Below 256 lines nothing is written; from then on every append
    // tries a write, which empties the list when it succeeds. If writes keep failing, the list
    // grows to 8192, and each further line pushes out the oldest.
    if (file.pending.size() >= kFlushAfterLines && !Write(file) && file.pending.size() > kMaxPendingLines) {
        // The folder has been unwritable for thousands of events: the oldest give way.
        file.pending.erase(file.pending.begin());
    }
}

void LocalAnalyticsSink::Flush() {
    Write(events_);
    Write(revenue_);
}

bool LocalAnalyticsSink::Write(File& file) {
    if (file.pending.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path path = folder_ / file.name;
    size_t bytes = 0;
    // The extra byte is the newline written after each line.
    for (const std::string& line : file.pending) bytes += line.size() + 1;
    const std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    // With the default cap of 1048576, a file of 1048000 bytes takes 576 more, but 600 rotate it
    // first. A missing or empty file is not rotated, even when the batch alone exceeds the cap. If
    // the rename fails, the lines still go to the current file.
    if (!ec && size > 0 && size + bytes > cap_) {
        const fs::path old = folder_ / (fs::path(file.name).stem().string() + ".1.jsonl");
        fs::rename(path, old, ec);
        if (ec) Log::Warning("Analytics could not rotate {}: {}", path.string(), ec.message());
    }
    // Binary mode keeps '\n' as one byte on Windows, which the size sum above counts on.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    for (const std::string& line : file.pending) out << line << '\n';
    // Flushing before the test brings out errors that would otherwise stay hidden in the stream's
    // buffer until it closes.
    out.flush();
    if (!out) {
        // Kept for the next flush: a full disk now loses nothing.
        Log::Warning("Analytics could not write {}", path.string());
        return false;
    }
    file.pending.clear();
    return true;
}

}  // namespace platform
