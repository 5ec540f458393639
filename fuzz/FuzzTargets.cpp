#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/Catalogue.h"
#include "core/GameContent.h"
#include "core/LevelData.h"
#include "core/ShelfData.h"
#include "core/StoredValue.h"
#include "customers/CheckoutCustomersFile.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/LocalGameServices.h"
#include "platform/Prefs.h"
#include "runner/Script.h"
#include "services/NotificationManager.h"
#include "shopfloor/ShelfFiles.h"
#include "startup/StoreLayout.h"

namespace fuzz {

namespace fs = std::filesystem;
using platform::Files;

namespace {

// A data folder of the fuzzer's own, emptied before each input that needs one. In memory where
// the system has a memory file system: the settings store syncs its file on every close.
fs::path Scratch() {
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("toystore-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    }();
    static const bool cleanedAtExit = [] {
        return std::atexit([] {
                   std::error_code ec;
                   fs::remove_all(folder, ec);
               }) == 0;
    }();
    (void)cleanedAtExit;
    return folder;
}

bool AnythingMovedAside() {
    for (const std::string& name : Files::ListFiles(Scratch()))
        if (name.starts_with(std::string(platform::DataFolder::kPrefsFileName) + ".corrupt-")) return true;
    return false;
}

void FreshScratch() {
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
    platform::DataFolder::SetPath(Scratch());
}

std::string Shipped(const char* file) {
    return Files::ReadAllText(platform::ContentFolder::File(file)).value_or("");
}

const std::vector<core::ItemData>* ShippedProducts() {
    static const std::optional<core::Catalogue> catalogue = [] {
        std::string error;
        return core::Catalogue::Parse(Shipped(core::GameContent::kCatalogueFile), "catalogue", &error);
    }();
    return catalogue ? &catalogue->products : nullptr;
}

// --- settings values: a store file, opened and read the way the game reads its values ---

bool RunSettings(std::string_view input) {
    FreshScratch();
    const fs::path file = platform::DataFolder::PrefsFile();
    if (!Files::WriteAllText(file, input, Files::Durability::Unsynced)) return false;
    platform::Prefs prefs(file);
    platform::Prefs::SetCurrent(&prefs);
    // A damaged file is moved aside and a fresh store starts: refused, though the game goes on.
    const bool accepted = prefs.IsPersistent() && !AnythingMovedAside();
    for (const platform::PrefEntry& entry : prefs.Entries()) {
        core::StoredValue::Money(entry.key);
        core::StoredValue::Count(entry.key);
        core::StoredValue::Float(entry.key, 0);
        core::StoredValue::Bool(entry.key);
        // A string may be a shelf row's file path.
        if (entry.Type() == platform::PrefType::String) shopfloor::ShelfFiles::Resolve(prefs.GetString(entry.key));
    }
    platform::Prefs::SetCurrent(nullptr);
    return accepted;
}

std::vector<std::string> SettingsSeeds() {
    FreshScratch();
    const fs::path file = platform::DataFolder::PrefsFile();
    {
        platform::Prefs prefs(file);
        prefs.SetFloat("cash", 40);
        prefs.SetInt("energy", 100);
        prefs.SetInt("shopLevel", 3);
        prefs.SetInt("sessionCount", 7);
        prefs.SetInt("StartGame", 1);
        prefs.SetFloat("priceTeddy_Bears", 2.25f);
        prefs.SetString("5041", (shopfloor::ShelfFiles::Folder() / "MyDataAsset_3f2b8c1e-9a4d-4e7f-b0c2-5d6e7f8091a2.json").string());
        prefs.Flush();
    }
    return {Files::ReadAllText(file).value_or("")};
}

// --- shelf files ---

bool RunShelfFile(std::string_view input) {
    FreshScratch();
    const fs::path file = shopfloor::ShelfFiles::NewFilePath();
    if (!Files::WriteAllText(file, input, Files::Durability::Unsynced)) return false;
    return shopfloor::ShelfFiles::Read(file, core::kItemsNameCount).has_value();
}

std::vector<std::string> ShelfFileSeeds() {
    std::vector<std::string> seeds;
    for (int product : {0, 3, 37}) {
        core::ShelfData record;
        record.myitemName = static_cast<core::itemsName>(product);
        record.ItemCount = product % 13;
        seeds.push_back(shopfloor::ShelfFiles::ToText(record));
    }
    return seeds;
}

// --- content files ---

bool RunCatalogue(std::string_view input) {
    std::string error;
    return core::Catalogue::Parse(std::string(input), "catalogue", &error).has_value();
}

bool RunLevels(std::string_view input) {
    std::string error;
    return core::LevelData::Parse(std::string(input), "levels", &error).has_value();
}

bool RunLayout(std::string_view input) {
    std::string error;
    return startup::StoreLayout::Parse(std::string(input), "layout", ShippedProducts(), &error).has_value();
}

std::vector<std::string> CatalogueSeeds() {
    return {Shipped(core::GameContent::kCatalogueFile)};
}
std::vector<std::string> LevelSeeds() {
    return {Shipped(core::GameContent::kLevelsFile)};
}
std::vector<std::string> LayoutSeeds() {
    return {Shipped(startup::StoreLayout::kFile)};
}

// --- the notification schedule and the leaderboard's bests ---

bool RunNotifications(std::string_view input) {
    int skipped = 0;
    const auto schedule = services::NotificationManager::FromFileText(input, &skipped);
    return !schedule.empty() && skipped == 0;
}

std::vector<std::string> NotificationSeeds() {
    services::ScheduledNotification reminder;
    reminder.id = services::NotificationManager::kDeliveryId;
    reminder.title = "Your delivery is ready!";
    reminder.text = "Come back to check your delivery.";
    reminder.fireTime = *platform::DateTime::Make(2025, 3, 7, 14, 5, 9);
    services::ScheduledNotification later = reminder;
    later.id = 1001;
    later.title = "Your store needs you! 🏬";
    later.delivered = true;
    later.shownId = 7;
    return {services::NotificationManager::ToFileText({reminder, later})};
}

bool RunLeaderboard(std::string_view input) {
    return !platform::LocalGameServices::FromText(input, "leaderboard").empty();
}

std::vector<std::string> LeaderboardSeeds() {
    return {platform::LocalGameServices::ToText({{"all_time_profit", {1234, *platform::DateTime::Make(2025, 3, 7)}}})};
}

// --- the customers waiting at the counter ---

bool RunCheckoutCustomers(std::string_view input) {
    int dropped = 0;
    const auto customers = customers::CheckoutCustomersFile::FromText(input, 5, &dropped);
    return !customers.empty() && dropped == 0;
}

std::vector<std::string> CheckoutCustomerSeeds() {
    customers::CustomerData queued;
    queued.randomobj = 1;
    queued.textureIndex = 3;
    queued.itemToBuy = {{core::itemsName::Balls, 2}, {core::itemsName::Teddy_Bears, 1}};
    queued.position = {1.5f, 0, -2.25f};
    queued.rotaion = {0, 0.7071068f, 0, 0.7071068f};
    queued.currentPickupIndex = 2;
    queued.isInShop = queued.canCheckOut = queued.onlyOnce = queued.isCheckOutpoint = true;
    customers::CustomerData shopping = queued;
    shopping.textureIndex = 6;
    shopping.itemToBuy = {{core::itemsName::Aqua_Men, 4}};
    shopping.canCheckOut = shopping.onlyOnce = shopping.isCheckOutpoint = false;
    return {customers::CheckoutCustomersFile::ToText({queued, shopping})};
}

// --- scripts ---

bool RunScript(std::string_view input) {
    runner::ScriptError error{};
    return runner::Script::Parse(std::string(input), &error).has_value();
}

std::vector<std::string> ScriptSeeds() {
    return {Shipped("bots/day.txt")};
}

}  // namespace

const std::vector<FuzzTarget>& FuzzTargets::All() {
    static const std::vector<FuzzTarget> targets = {
        {"settings", RunSettings, SettingsSeeds, 1 << 20},
        {"shelf_file", RunShelfFile, ShelfFileSeeds, 1 << 20},
        {"catalogue", RunCatalogue, CatalogueSeeds, 1 << 20},
        {"levels", RunLevels, LevelSeeds, 1 << 20},
        {"store_layout", RunLayout, LayoutSeeds, 1 << 20},
        {"script", RunScript, ScriptSeeds, 1 << 16},
        {"notifications", RunNotifications, NotificationSeeds, 1 << 20},
        {"leaderboard", RunLeaderboard, LeaderboardSeeds, 1 << 20},
        {"checkout_customers", RunCheckoutCustomers, CheckoutCustomerSeeds, 1 << 20},
    };
    return targets;
}

const FuzzTarget* FuzzTargets::Find(std::string_view name) {
    for (const FuzzTarget& target : All())
        if (name == target.name) return &target;
    return nullptr;
}

bool FuzzTargets::Run(const FuzzTarget& target, std::string_view input) {
    if (input.size() > target.maxSize) return false;
    platform::Log::SetConsole(false);
    return target.run(input);
}

std::string FuzzTargets::Mutate(std::string input, std::mt19937& random) {
    static const std::string kTokens[] = {
        "1e400", "-1e400", "1e38", "-0", "2147483648", "-2147483649", "9223372036854775808", "NaN",
        std::string(1, '\0'), "\n", "\"", "\\", "{", "}", "[", "]", ",", ":", "null", "true",
        std::string(200, '['), std::string(200, '{'), "../", "/", "repeat 10000 ", "wait 1e30", "\xff\xfe",
    };
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        const size_t at = pick(input.size() + 1);
        switch (pick(5)) {
            case 0:  // flip a bit
                if (!input.empty()) input[pick(input.size())] ^= static_cast<char>(1 << pick(8));
                break;
            case 1:  // cut a run
                input.erase(at, pick(64) + 1);
                break;
            case 2:  // repeat a run
                if (at < input.size()) input.insert(at, input.substr(at, pick(64) + 1));
                break;
            case 3:  // a token that has broken loaders
                input.insert(at, kTokens[pick(std::size(kTokens))]);
                break;
            default:  // a digit run made longer
                input.insert(at, std::string(pick(12) + 1, static_cast<char>('0' + pick(10))));
                break;
        }
    }
    return input;
}

}  // namespace fuzz
