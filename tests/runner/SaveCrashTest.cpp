// A kill at any moment leaves the save as it was before an event or as it is after it, never in
// between. The player bot plays a new game's first day once: the tutorial's stocking and trash,
// its sales, an order bought on the laptop and delivered, the delivered box unpacked, the rest
// of the day's sales and the day's end at its report. The write hook copies the data folder
// after every durable write, as a kill right then would leave it. Each copy is then started the
// way the game starts (its save journal rolled forward) and must hold exactly the save after
// the last whole commit before that write or after the commit the write belongs to. A start
// reads nothing but these settings and files, so an equal save is an equal restarted game.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "customers/CottonCandyManager.h"
#include "customers/NPC_Controller.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Prefs.h"
#include "platform/SaveTransaction.h"
#include "runner/HeadlessRun.h"
#include "runner/PlayerBot.h"

namespace {

namespace fs = std::filesystem;
using platform::Files;
using platform::Prefs;
using platform::SaveTransaction;

bool IsStoreFile(const std::string& name) {
    return name.starts_with("prefs.db");
}

// What a start reads: every settings value and every saved file with its bytes.
std::string SaveState(const fs::path& folder, const Prefs& prefs) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The analytics events are a log the sink appends to, not part of the save.
        const std::string relative = it->path().lexically_relative(folder).string();
        if (!it->is_regular_file() || IsStoreFile(name) || Files::IsTemporaryName(name) ||
            name.starts_with(SaveTransaction::kJournalName) || relative.starts_with("Analytics"))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[it->path().lexically_relative(folder).string()] = bytes.str();
    }
    std::string state = prefs.ToJson().dump() + "\n";
    for (const auto& [name, bytes] : files) state += name + ": " + bytes + "\n";
    return state;
}

std::optional<nlohmann::json> ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

long long Cents(const Prefs& prefs, const char* key) {
    return std::llround(static_cast<double>(prefs.GetFloat(key, 0)) * 100);
}

// Whether a save adds up: its cash is the day's opening cash plus the day's income less its
// costs, and its goods (on the shelves and in the boxes, with what customers carry now) are
// the day's opening goods plus its deliveries less its sales and what was thrown away. A save
// that does not is one the game never had. Empty when it adds up (or there is no day yet).
std::string Unbalanced(const fs::path& data, const Prefs& prefs, int carried) {
    const auto ledger = nlohmann::json::parse(prefs.GetString("dayLedger"), nullptr, false);
    if (!ledger.is_object() || ledger.value("day", 0) != prefs.GetInt("daycount", 0) + 1) return "";
    const long long cash = Cents(prefs, "cash");
    const long long expected = ledger.value("cashStartCents", 0LL) + Cents(prefs, "oneDayIncome") -
                               Cents(prefs, "supplyCost") - Cents(prefs, "othercost");
    if (cash != expected)
        return "cash " + std::to_string(cash) + " cents, the day's figures say " + std::to_string(expected);
    const auto boxes = ReadJson(data / "PlacedItems.json");
    if (!boxes) return "";
    int units = carried;
    for (const auto& box : (*boxes)["items"]) units += box.value("itemCount", 0);
    for (const platform::PrefEntry& entry : prefs.Entries()) {
        const std::string* path = std::get_if<std::string>(&entry.value);
        if (!path || path->find("/ShelfData/") == std::string::npos) continue;
        if (const auto shelf = ReadJson(*path)) units += shelf->value("ItemCount", 0);
    }
    // The cotton candy cart's candies: those the bottle in the machine still gives, and those
    // ready on its serving points. A bottle gives more candies than it is one unit.
    using customers::CottonCandyManager;
    const auto machine =
        nlohmann::json::parse(prefs.GetString(CottonCandyManager::kMachineKey), nullptr, false);
    if (machine.is_object()) {
        if (machine.value("bottle", nlohmann::json()).is_string())
            units += CottonCandyManager::kCandiesPerBottle - machine.value("made", 0);
        for (const auto& point : machine.value("points", nlohmann::json::array()))
            units += point.is_string() ? 1 : 0;
    }
    const int goods = ledger.value("unitsStart", 0) + ledger.value("unitsDelivered", 0) +
                      ledger.value("unitsMade", 0) - ledger.value("unitsSold", 0) -
                      ledger.value("unitsDiscarded", 0);
    if (units != goods) return std::to_string(units) + " units, the day's figures say " + std::to_string(goods);
    return "";
}

int UnitsCarried(platform::Engine* engine) {
    int units = 0;
    if (engine)
        for (const auto* npc : engine->FindObjectsOfType<customers::NPC_Controller>())
            if (npc->gameObject().ActiveInHierarchy()) units += npc->UnpaidUnits();
    return units;
}

// The folder as a kill leaves it: the files, the temporaries and the journal, the store's
// database and its log (the shared-memory index is rebuilt from the log).
void CopyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path target = to / it->path().lexically_relative(from);
        if (it->is_directory()) {
            fs::create_directories(target);
        } else if (it->is_regular_file() && !it->path().string().ends_with("-shm")) {
            fs::create_directories(target.parent_path());
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
        }
    }
}

// The save a start finds in the copied folder, once it has finished what the journal names.
std::string RestartedSave(const fs::path& folder) {
    Prefs prefs(folder / "prefs.db");
    SaveTransaction::RollForward(folder, prefs);
    return SaveState(folder, prefs);
}

class SaveCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("toystore-crash-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "images");
    }
    void TearDown() override {
        SaveTransaction::SetWriteHook(nullptr);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(SaveCrashTest, AKillAfterAnyDurableWriteRestartsBeforeOrAfterItsEvent) {
    const fs::path data = dir / "data";
    runner::Options options;
    options.headless = true;
    options.demo = true;
    options.days = 1;
    options.seed = 1;
    options.dataDir = data.string();

    // boundaries: the save after each whole commit, the empty folder first; before[k]: the
    // last boundary at or before write k.
    std::vector<std::string> boundaries, kinds, unbalanced;
    std::vector<size_t> before;
    platform::Engine* engine = nullptr;
    {
        Prefs empty;
        boundaries.push_back(SaveState(data, empty));
    }
    SaveTransaction::SetWriteHook([&](std::string_view what, bool whole) {
        CopyFolder(data, dir / "images" / std::to_string(kinds.size()));
        kinds.emplace_back(what);
        if (whole) {
            boundaries.push_back(SaveState(data, Prefs::Current()));
            if (std::string why = Unbalanced(data, Prefs::Current(), UnitsCarried(engine)); !why.empty())
                unbalanced.push_back(std::to_string(kinds.size() - 1) + ": " + why);
        }
        before.push_back(boundaries.size() - 1);
        return true;
    });
    {
        std::optional<runner::Script> script;
        int exitCode = 0;
        auto harness = runner::StartGame(options, script, exitCode);
        ASSERT_TRUE(harness) << exitCode;
        engine = &harness->engine();
        runner::PlayerBot bot(*harness);
        EXPECT_EQ(bot.PlayDays(1), 0);
        ASSERT_EQ(bot.Summaries().size(), 1u);
        engine = nullptr;
    }
    SaveTransaction::SetWriteHook(nullptr);

    // The events the day went through all reached the disk (an order's file lives from its
    // purchase to its delivery).
    const std::string& last = boundaries.back();
    for (const char* part : {"PlacedItems.json", "ShelfData/", "\"daycount\":1", "\"totalProfitAllTime\""})
        EXPECT_NE(last.find(part), std::string::npos) << part;
    EXPECT_TRUE(std::any_of(boundaries.begin(), boundaries.end(),
                            [](const std::string& b) { return b.find("Order Data/") != std::string::npos; }))
        << "no order was ever saved";

    std::vector<std::string> split;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const std::string restarted = RestartedSave(dir / "images" / std::to_string(k));
        const std::string& prior = boundaries[before[k]];
        const std::string& next = before[k] + 1 < boundaries.size() ? boundaries[before[k] + 1] : prior;
        if (restarted != prior && restarted != next) split.push_back(std::to_string(k) + " (" + kinds[k] + ")");
        fs::remove_all(dir / "images" / std::to_string(k));
    }
    std::string list;
    for (const std::string& s : split) list += " " + s;
    std::printf("A kill after each of %zu durable writes (%zu commits): %zu restarts between two saves\n",
                kinds.size(), boundaries.size() - 1, split.size());
    EXPECT_GT(kinds.size(), 100u) << "the day wrote its save";
    EXPECT_TRUE(split.empty()) << split.size() << " of " << kinds.size() << " writes:" << list;
    // And every save the day went through adds up.
    std::string why;
    for (const std::string& s : unbalanced) why += "\n  after write " + s;
    EXPECT_TRUE(unbalanced.empty()) << unbalanced.size() << " of " << boundaries.size() - 1 << " saves:" << why;
}

}  // namespace
