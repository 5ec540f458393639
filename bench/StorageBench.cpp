// What saving costs: settings-store writes and flushes, and atomic JSON file writes with and
// without their fsyncs. The files go to $TOYSTORE_BENCH_DIR, else the system's temporary
// folder; a RAM-backed folder there would hide the fsync cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Guid.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;
using namespace platform;

namespace benchrecord {

struct Line {
    int item = 0;
    int boxes = 0;
    float cost = 0;
    bool operator==(const Line&) const = default;
};
TOYSTORE_JSON_RECORD(Line, item, boxes, cost)

struct Order {
    std::string id;
    int orderNo = 0;
    float total = 0;
    // A double, because a float cannot hold a time of this size to the second: near 1.7 billion
    // its steps are 128 apart.
    double startTime = 0;
    bool delivered = false;
    std::vector<Line> lines;
};
TOYSTORE_JSON_RECORD(Order, id, orderNo, total, startTime, delivered, lines)

// An order record of about 1 KB of JSON, the size of the game's larger save files.
Order SampleOrder() {
    Order o;
    o.id = NewGuid();
    o.orderNo = 17;
    o.total = 123.45f;
    o.startTime = 1717171717.25;
    for (int i = 0; i < 24; ++i) o.lines.push_back({i, i % 5 + 1, 2.5f + static_cast<float>(i) * 0.75f});
    return o;
}

}  // namespace benchrecord

namespace {

// Owns the folder the storage benchmarks write to: emptied and created on construction, deleted on
// destruction.
class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("TOYSTORE_BENCH_DIR");
        // A variable that is set but empty counts as unset; otherwise the path would become
        // relative to the working directory.
        path_ = fs::path(base != nullptr && *base != '\0' ? base : fs::temp_directory_path().string()) /
                ("toystore-bench-" + std::to_string(getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
        Log::SetConsole(false);
    }
    ~BenchFolder() {
        // With an error code remove_all reports a failure instead of throwing it, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& Folder() {
    // Built on the first call and destroyed at program exit, so all benchmarks of this file share
    // one folder. Each store has its own subfolder in it.
    static BenchFolder folder;
    return folder.Path();
}

void BM_PrefsSetInt(benchmark::State& state) {
    // The library may call a benchmark function several times while it looks for an iteration
    // count. Clearing the subfolder before the store opens starts each call from nothing.
    fs::remove_all(Folder() / "set");
    Prefs prefs(Folder() / "set" / "prefs.db");
    int value = 0;
    // The value grows each time, so each call stores something new.
    for (auto _ : state) prefs.SetInt("cash", ++value);
    state.counters["persistent"] = prefs.IsPersistent() ? 1 : 0;
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetString1KB(benchmark::State& state) {
    fs::remove_all(Folder() / "setstr");
    Prefs prefs(Folder() / "setstr" / "prefs.db");
    std::string text = ToJson(benchrecord::SampleOrder());
    int n = 0;
    for (auto _ : state) {
        // Changes one character per iteration ('b' first, 'z' at 25, 'a' at 26), so the text
        // differs from the one before while its length stays the same. Nothing here parses it
        // again, so it need not remain valid JSON.
        text[10] = static_cast<char>('a' + (++n % 26));
        prefs.SetString("order1", text);
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_PrefsSetString1KB)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    fs::remove_all(Folder() / "get");
    Prefs prefs(Folder() / "get" / "prefs.db");
    // A hundred keys, so that the lookup of key42 works on a filled store.
    for (int i = 0; i < 100; ++i) prefs.SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("key42"));
}
BENCHMARK(BM_PrefsGetInt);

// The game's pattern: a balance changes, then the store is flushed.
void BM_PrefsSetThenFlush(benchmark::State& state) {
    fs::remove_all(Folder() / "flush");
    Prefs prefs(Folder() / "flush" / "prefs.db");
    // Sixty other keys stand in the store, while an iteration changes only the balance.
    for (int i = 0; i < 60; ++i) prefs.SetInt("key" + std::to_string(i), i);
    int value = 0;
    for (auto _ : state) {
        prefs.SetInt("cash", ++value);
        prefs.Flush();
    }
}
BENCHMARK(BM_PrefsSetThenFlush)->Unit(benchmark::kMillisecond);

void BM_PrefsFlushNothingPending(benchmark::State& state) {
    fs::remove_all(Folder() / "flush0");
    Prefs prefs(Folder() / "flush0" / "prefs.db");
    prefs.SetInt("cash", 1);
    // Flushes the one change before timing starts, so the timed calls have nothing left to write.
    prefs.Flush();
    for (auto _ : state) prefs.Flush();
}
BENCHMARK(BM_PrefsFlushNothingPending)->Unit(benchmark::kMicrosecond);

// The body shared by the synced and unsynced cases. Text and file are the same in both, so the
// difference between their figures is the cost of durability.
void WriteRecord(benchmark::State& state, Files::Durability durability) {
    const fs::path file = Folder() / "Order Data" / "order17.json";
    const std::string text = ToJson(benchrecord::SampleOrder());
    for (auto _ : state) {
        if (!Files::WriteAllText(file, text, durability)) state.SkipWithError("write failed");
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}

void BM_WriteAllText1KB_Synced(benchmark::State& state) {
    WriteRecord(state, Files::Durability::Synced);
}
BENCHMARK(BM_WriteAllText1KB_Synced)->Unit(benchmark::kMicrosecond);

void BM_WriteAllText1KB_Unsynced(benchmark::State& state) {
    WriteRecord(state, Files::Durability::Unsynced);
}
BENCHMARK(BM_WriteAllText1KB_Unsynced)->Unit(benchmark::kMicrosecond);

// Serialising the record plus the synced atomic write: what WriteJson costs the game.
void BM_WriteJson1KB(benchmark::State& state) {
    const fs::path file = Folder() / "Order Data" / "order18.json";
    // Built outside the loop, so that making the id and the lines is not counted.
    const benchrecord::Order order = benchrecord::SampleOrder();
    for (auto _ : state) {
        if (!WriteJson(file, order)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteJson1KB)->Unit(benchmark::kMicrosecond);

void BM_ReadJson1KB(benchmark::State& state) {
    const fs::path file = Folder() / "Order Data" / "order19.json";
    // Written once before timing; the loop then reads and parses this same record.
    WriteJson(file, benchrecord::SampleOrder());
    for (auto _ : state) benchmark::DoNotOptimize(ReadJson<benchrecord::Order>(file));
}
BENCHMARK(BM_ReadJson1KB)->Unit(benchmark::kMicrosecond);

void BM_NewGuid(benchmark::State& state) {
    // DoNotOptimize keeps the compiler from dropping work whose result is not used.
    for (auto _ : state) benchmark::DoNotOptimize(NewGuid());
}
BENCHMARK(BM_NewGuid);

}  // namespace
