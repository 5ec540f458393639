/*
 * Feeds arbitrary bytes to the game's own loaders and reports whether each one accepted them. A
 * table pairs a target's name with a function that runs its loader, a function that builds seed
 * inputs and a size limit; callers look a target up, then run it through the size check. Loaders
 * that read a file get the input written into a scratch data folder first, the others parse the
 * text directly. The scratch folder, the data folder's path and the current settings store are
 * shared by the whole process, so the code relies on one input being run at a time.
 */
#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/Catalogue.h"
#include "core/GameContent.h"
#include "core/LevelData.h"
#include "core/SavedGame.h"
#include "core/ShelfData.h"
#include "core/StoredValue.h"
#include "customers/CheckoutCustomersFile.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/LocalAdConfig.h"
#include "platform/LocalRemoteConfigSource.h"
#include "platform/Log.h"
#include "platform/LocalGameServices.h"
#include "platform/MemoryPressure.h"
#include "platform/Prefs.h"
#include "platform/SaveTransaction.h"
#include "rewards/RemoteValues.h"
#include "runner/Script.h"
#include "services/NotificationManager.h"
#include "shopfloor/LayoutFiles.h"
#include "shopfloor/PlacedItemData.h"
#include "shopfloor/RackData.h"
#include "shopfloor/ShelfFiles.h"
#include "startup/FurnitureLayout.h"
#include "startup/StoreLayout.h"
#include "supply/Order_Manager.h"

namespace fuzz {

namespace fs = std::filesystem;
using platform::Files;

namespace {

// A data folder of the fuzzer's own, emptied before each input that needs one. In memory where
// the system has a memory file system: the settings store syncs its file on every close.
fs::path Scratch() {
    // Chosen once per process. The process id keeps fuzzers running side by side out of each
    // other's folder: process 4242 gets toystore-fuzz-4242. The error-code form of is_directory
    // makes a system without /dev/shm fall through to the temporary directory instead of throwing.
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("toystore-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    }();
    // The static initialiser registers the removal a single time, however often Scratch is called.
    // It has to stand after folder: exit handlers and static destructors run in reverse order, so
    // the handler still finds folder alive.
    static const bool cleanedAtExit = [] {
        return std::atexit([] {
                   std::error_code ec;
                   fs::remove_all(folder, ec);
               }) == 0;
    }();
    (void)cleanedAtExit;
    return folder;
}

// Looks for a file named after the settings file plus ".corrupt-". It tells something about the
// current input only because FreshScratch emptied the folder beforehand.
bool AnythingMovedAside() {
    for (const std::string& name : Files::ListFiles(Scratch()))
        if (name.starts_with(std::string(platform::DataFolder::kPrefsFileName) + ".corrupt-")) return true;
    return false;
}

// Call it before asking for any data folder path, since it also points the game's data folder at
// the scratch folder. Removing a folder that does not exist yet is no error, so the first call
// needs no special case.
void FreshScratch() {
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
    platform::DataFolder::SetPath(Scratch());
}

// A file that cannot be read gives empty text rather than stopping the fuzzer, so a seed list
// built from it still has its entry.
std::string Shipped(const char* file) {
    return Files::ReadAllText(platform::ContentFolder::File(file)).value_or("");
}

// Parsed on first use and kept for the process, failure included, so targets that check against
// the catalogue do not parse it again for each input. The error text is dropped; callers must test
// the optional.
const std::optional<core::Catalogue>& ShippedCatalogue() {
    static const std::optional<core::Catalogue> catalogue = [] {
        std::string error;
        return core::Catalogue::Parse(Shipped(core::GameContent::kCatalogueFile), "catalogue", &error);
    }();
    return catalogue;
}

// Points into the static catalogue, so it stays valid for later inputs; null when the shipped
// catalogue did not parse.
const std::vector<core::ItemData>* ShippedProducts() {
    return ShippedCatalogue() ? &ShippedCatalogue()->products : nullptr;
}

// --- settings values: a store file, opened and read the way the game reads its values ---

bool RunSettings(std::string_view input) {
    // Without the emptying, a file moved aside for an earlier input would make this one count as
    // refused.
    FreshScratch();
    const fs::path file = platform::DataFolder::PrefsFile();
    // Unsynced, because the file only has to last for this run and waiting for the disk would slow
    // the fuzzer. A failed write returns false, the same answer as a refused input.
    if (!Files::WriteAllText(file, input, Files::Durability::Unsynced)) return false;
    platform::Prefs prefs(file);
    // The typed readers below take only a key, so the store must be the current one before they
    // are called.
    platform::Prefs::SetCurrent(&prefs);
    // A damaged file is moved aside and a fresh store starts: refused, though the game goes on.
    const bool accepted = prefs.IsPersistent() && !AnythingMovedAside();
    // Reads an entry as money, count, float and bool whatever type it was stored with, so a string
    // under a numeric key is tried too. The results are dropped: the reads are there to provoke a
    // crash, and acceptance was settled above.
    for (const platform::PrefEntry& entry : prefs.Entries()) {
        core::StoredValue::Money(entry.key);
        core::StoredValue::Count(entry.key);
        core::StoredValue::Float(entry.key, 0);
        core::StoredValue::Bool(entry.key);
        // A string may be a shelf row's file path.
        if (entry.Type() == platform::PrefType::String) shopfloor::ShelfFiles::Resolve(prefs.GetString(entry.key));
    }
    // The store is a local of this function; left current, it would be a dangling pointer for
    // whatever runs next.
    platform::Prefs::SetCurrent(nullptr);
    return accepted;
}

std::vector<std::string> SettingsSeeds() {
    FreshScratch();
    const fs::path file = platform::DataFolder::PrefsFile();
    {
        // The inner block flushes and destroys the store before the file is read back as the seed.
        platform::Prefs prefs(file);
        prefs.SetFloat("cash", 40);
        prefs.SetInt("energy", 100);
        prefs.SetInt("shopLevel", 3);
        prefs.SetInt("sessionCount", 7);
        prefs.SetInt("StartGame", 1);
        prefs.SetFloat("priceTeddy_Bears", 2.25f);
        // A shelf file path as a value, so mutants also reach the path resolving that RunSettings
        // does for strings.
        prefs.SetString("5041", (shopfloor::ShelfFiles::Folder() / "MyDataAsset_3f2b8c1e-9a4d-4e7f-b0c2-5d6e7f8091a2.json").string());
        prefs.Flush();
    }
    return {Files::ReadAllText(file).value_or("")};
}

// --- shelf files ---

bool RunShelfFile(std::string_view input) {
    FreshScratch();
    // Asked for after FreshScratch, so that the new path is made with the data folder already
    // pointing at the scratch folder.
    const fs::path file = shopfloor::ShelfFiles::NewFilePath();
    if (!Files::WriteAllText(file, input, Files::Durability::Unsynced)) return false;
    return shopfloor::ShelfFiles::Read(file, core::kItemsNameCount).has_value();
}

std::vector<std::string> ShelfFileSeeds() {
    std::vector<std::string> seeds;
    for (int product : {0, 3, 37}) {
        core::ShelfData record;
        record.myitemName = static_cast<core::itemsName>(product);
        // Gives the three records different counts: products 0, 3 and 37 get 0, 3 and 11.
        record.ItemCount = product % 13;
        seeds.push_back(shopfloor::ShelfFiles::ToText(record));
    }
    return seeds;
}

// --- the save journal a crash left behind, finished at the next start ---

bool RunSaveJournal(std::string_view input) {
    FreshScratch();
    // What a journal names: a temporary beside its file, an order file to remove.
    Files::WriteAllText(Scratch() / ".PlacedItems.json.tmp-1-2", "{\"items\":[]}", Files::Durability::Unsynced);
    Files::WriteAllText(Scratch() / "Order Data" / "Order_1.json", "{}", Files::Durability::Unsynced);
    if (!Files::WriteAllText(Scratch() / platform::SaveTransaction::kJournalName, input, Files::Durability::Unsynced))
        return false;
    // Built without a file and handed to RollForward directly, so the journal's settings changes
    // land in a throwaway store and the current store is left alone.
    platform::Prefs prefs;
    return platform::SaveTransaction::RollForward(Scratch(), prefs);
}

std::vector<std::string> SaveJournalSeeds() {
    FreshScratch();
    platform::Prefs prefs;
    platform::Prefs::SetCurrent(&prefs);
    // A sale and a delivery, stopped right after the journal reached the disk.
    platform::SaveTransaction::SetWriteHook([](std::string_view what, bool) { return what != "rename"; });
    {
        // The transaction ends with this block, while the hook still refuses the rename step. That
        // is what leaves the journal in the folder to be read as the seed; clearing the hook any
        // earlier would let the save finish.
        platform::SaveTransaction event;
        Files::WriteAllText(Scratch() / "PlacedItems.json", "{\"items\":[]}");
        Files::DeleteFile(Scratch() / "Order Data" / "Order_1.json");
        prefs.SetFloat("cash", 42.5f);
        prefs.SetInt("daycount", 2);
        prefs.SetString("dayLedger", "{\"day\":3,\"cashStartCents\":4000}");
        prefs.DeleteKey("LastTime");
    }
    // The hook and the current store are process-wide. Both are reset before returning, or later
    // writes would still be refused and the current store would point at a dead local.
    platform::SaveTransaction::SetWriteHook(nullptr);
    platform::Prefs::SetCurrent(nullptr);
    return {Files::ReadAllText(Scratch() / platform::SaveTransaction::kJournalName).value_or("")};
}

// --- the store's layout files and the delivery orders ---

template <class File>
bool RunLayoutFile(std::string_view input, const char* name, const char* list) {
    FreshScratch();
    if (!Files::WriteAllText(Scratch() / name, input, Files::Durability::Unsynced)) return false;
    // Takes the bare file name, not the path written above, so it finds the input only because
    // FreshScratch set the data folder.
    return shopfloor::ReadLayoutFile<File>(name, list, "fuzz").has_value();
}

bool RunRackFile(std::string_view input) {
    return RunLayoutFile<shopfloor::RackSaveFile>(input, core::SavedGame::kRackFile, "racks");
}

bool RunPlacedItems(std::string_view input) {
    return RunLayoutFile<shopfloor::PlacedItemsFile>(input, core::SavedGame::kPlacedItemsFile, "items");
}

std::vector<std::string> RackFileSeeds() {
    shopfloor::RackSaveFile file;
    // Covers three kinds of rack: 1 is wooden at x = -2, 2 is metal at x = -1, both in the scene,
    // and 9 is a toy rack at x = 6 that is not. Single digits keep the last group of the id at
    // twelve characters.
    for (int number : {1, 2, 9}) {
        shopfloor::RackData rack;
        rack.id = "fde77901-2c8d-4801-a6d9-29e538efb54" + std::to_string(number);
        rack.position = {-3.0f + static_cast<float>(number), 0, 2};
        rack.rotation = {0, 0.7071068f, 0, 0.7071068f};
        rack.prefabName = number < 3 ? (number == 1 ? "WoodenRack" : "MetalRack") : "furniture_ToyRack";
        rack.rackUniqueId = number;
        rack.isInScene = number < 3;
        rack.isWoodenn = number == 1;
        file.racks.push_back(rack);
    }
    return {platform::ToJson(file, 2)};
}

std::vector<std::string> PlacedItemsSeeds() {
    shopfloor::PlacedItemsFile file;
    file.items.push_back({"StarterBoxBalls", {2, 0.3f, -2}, {0, 0, 0, 1}, 20});
    // Long fractions and an exponent, so mutants also start from numbers written that way.
    file.items.push_back({"box_Aqua_Men", {-0.57826287f, 1.3749999f, -2.859066f}, {6.744338e-08f, 0, 0, 1}, 11});
    return {platform::ToJson(file, 2)};
}

bool RunOrderFile(std::string_view input) {
    FreshScratch();
    const fs::path file = Scratch() / core::SavedGame::kOrderFolder / "MyDataAsset_1.json";
    if (!Files::WriteAllText(file, input, Files::Durability::Unsynced)) return false;
    const auto& catalogue = ShippedCatalogue();
    std::string why;
    // Without a shipped catalogue both lists are passed as null and the order is still read,
    // unlike RunFurniture, which then refuses. The reason for a refusal is dropped.
    return supply::Order_Manager::ReadOrderFile(file.string(), catalogue ? &catalogue->products : nullptr,
                                               catalogue ? &catalogue->furniture : nullptr, &why)
        .has_value();
}

// Adjacent raw literals join into one string, so this is two orders, split at the only comma that
// stands outside the quotes.
std::vector<std::string> OrderFileSeeds() {
    // As the laptop's shop writes them: goods and a piece of furniture.
    return {R"({"myOrderDetail":{"isFurniture":false,"orderNo":297,"orderName":2,"orderRackName":"Aqua Men",)"
            R"("itemsCount":1,"orderTime":"2025-01-06T12:25:51.0000000+00:00","fixedTimeOnLine":59.0,)"
            R"("isTimeSet":false,"requiredEnergy":6}})",
            R"({"myOrderDetail":{"isFurniture":true,"orderNo":3,"orderName":0,"orderRackName":"Toy Rack",)"
            R"("itemsCount":1,"orderTime":"2025-01-06T09:01:00.0000000+00:00","fixedTimeOnLine":59.0,)"
            R"("isTimeSet":true,"requiredEnergy":2}})"};
}

bool RunFurniture(std::string_view input) {
    const auto& catalogue = ShippedCatalogue();
    // The furniture list is taken from the catalogue below, so without one there is nothing to
    // parse against and the input is refused.
    if (!catalogue) return false;
    std::string error;
    return startup::FurnitureLayout::Parse(std::string(input), "furniture", catalogue->furniture, &error).has_value();
}

std::vector<std::string> FurnitureSeeds() {
    return {Shipped(startup::FurnitureLayout::kFile)};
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
    // The product list may be null here, when the shipped catalogue did not parse.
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
    // Stricter than the loader, which can return some entries and count others as skipped: one
    // skipped entry makes the input refused, and so does an empty schedule.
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
    // The emoji takes several bytes in UTF-8, so a mutation can cut through the middle of a
    // character.
    later.title = "Your store needs you! 🏬";
    later.delivered = true;
    later.shownId = 7;
    return {services::NotificationManager::ToFileText({reminder, later})};
}

bool RunLeaderboard(std::string_view input) {
    // A well-formed text that holds no scores counts as refused too.
    return !platform::LocalGameServices::FromText(input, "leaderboard").empty();
}

std::vector<std::string> LeaderboardSeeds() {
    return {platform::LocalGameServices::ToText({{"all_time_profit", {1234, *platform::DateTime::Make(2025, 3, 7)}}})};
}

// --- the kernel's memory pressure ---

bool RunMemoryPressure(std::string_view input) {
    return platform::MemoryPressure::Parse(input).has_value();
}

std::vector<std::string> MemoryPressureSeeds() {
    // The two-line form in which the Linux kernel reports memory pressure, "some" before "full".
    return {"some avg10=12.50 avg60=3.00 avg300=0.80 total=123456\nfull avg10=4.25 avg60=1.00 avg300=0.20 total=99\n"};
}

// --- the customers waiting at the counter ---

bool RunCheckoutCustomers(std::string_view input) {
    int dropped = 0;
    const auto customers = customers::CheckoutCustomersFile::FromText(input, 5, &dropped);
    // Same rule as for notifications: at least one customer, and none dropped.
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
    // Copied from the queued customer, then three of the four flags are cleared, so the seed holds
    // one customer at the checkout and one still in the shop.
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

// --- the services' files: the local ad network's settings, remote configuration values ---

bool RunAdsConfig(std::string_view input) {
    std::string error;
    return platform::LocalAdConfig::Parse(input, &error).has_value();
}

bool RunRemoteConfig(std::string_view input) {
    std::string error;
    auto values = platform::LocalRemoteConfigSource::Parse(input, &error);
    if (!values) return false;
    // Read as the game applies them: every value must come out in its range.
    const rewards::RemoteValues applied = rewards::RemoteValues::Read(*values, 90);
    return applied.adTimer >= rewards::RemoteValues::kMinInterval && applied.adTimer <= rewards::RemoteValues::kMaxInterval;
}

std::vector<std::string> AdsConfigSeeds() {
    return {Shipped("ads.json")};
}
std::vector<std::string> RemoteConfigSeeds() {
    // The second seed is awkward on purpose: 1e39 fits a double but is beyond a float, and the
    // threshold is a fraction.
    return {Shipped("remote_config.json"), R"({"crossShow": true, "AdTimer": 1e39, "ad_count_threshold": 2.7})"};
}

}  // namespace

// Each row is name, runner, seeds and size limit, 1 << 20 being 1,048,576 bytes and 1 << 16 being
// 65,536. The name also selects the target when a fuzzer is built and names its seed folder, so
// renaming one affects both. The table is static, which keeps references and pointers into it
// valid.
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
        {"memory_pressure", RunMemoryPressure, MemoryPressureSeeds, 1 << 16},
        {"ads_config", RunAdsConfig, AdsConfigSeeds, 1 << 16},
        {"remote_config", RunRemoteConfig, RemoteConfigSeeds, 1 << 16},
        {"save_journal", RunSaveJournal, SaveJournalSeeds, 1 << 20},
        {"rack_file", RunRackFile, RackFileSeeds, 1 << 20},
        {"placed_items", RunPlacedItems, PlacedItemsSeeds, 1 << 20},
        {"order_file", RunOrderFile, OrderFileSeeds, 1 << 20},
        {"furniture", RunFurniture, FurnitureSeeds, 1 << 20},
        {"checkout_customers", RunCheckoutCustomers, CheckoutCustomerSeeds, 1 << 20},
    };
    return targets;
}

// Needs an exact match and returns null for an unknown name, which the caller must check.
const FuzzTarget* FuzzTargets::Find(std::string_view name) {
    for (const FuzzTarget& target : All())
        if (name == target.name) return &target;
    return nullptr;
}

bool FuzzTargets::Run(const FuzzTarget& target, std::string_view input) {
    // An input of exactly maxSize bytes still runs. A skipped one returns false, which callers
    // cannot tell from a refusal.
    if (input.size() > target.maxSize) return false;
    platform::Log::SetConsole(false);
    return target.run(input);
}

// Applies one to four random edits to its own copy of the input. The randomness comes only from
// the caller's generator, so within one build the same seed gives the same mutants.
std::string FuzzTargets::Mutate(std::string input, std::mt19937& random) {
    // The limits are just overstepped: 2147483648 is one more than a 32-bit int holds,
    // 9223372036854775808 one more than a 64-bit one. The zero byte needs the count constructor,
    // as a plain "\0" literal would become an empty string.
    static const std::string kTokens[] = {
        "1e400", "-1e400", "1e38", "-0", "2147483648", "-2147483649", "9223372036854775808", "NaN",
        std::string(1, '\0'), "\n", "\"", "\\", "{", "}", "[", "]", ",", ":", "null", "true",
        std::string(200, '['), std::string(200, '{'), "../", "/", "repeat 10000 ", "wait 1e30", "\xff\xfe",
    };
    // Gives 0 to n - 1. For n = 0 it returns 0 itself, because n - 1 would wrap round to the
    // largest size_t.
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        // May equal the input's length, so insertions can append and an empty input can still
        // grow.
        const size_t at = pick(input.size() + 1);
        switch (pick(5)) {
            case 0:  // flip a bit
                if (!input.empty()) input[pick(input.size())] ^= static_cast<char>(1 << pick(8));
                break;
            case 1:  // cut a run
                // Cuts 1 to 64 bytes; erase stops at the end of the text, and cutting at the very
                // end removes nothing.
                input.erase(at, pick(64) + 1);
                break;
            case 2:  // repeat a run
                // substr makes a separate copy, so inserting into the same string does not disturb
                // the run being repeated.
                if (at < input.size()) input.insert(at, input.substr(at, pick(64) + 1));
                break;
            case 3:  // a token that has broken loaders
                input.insert(at, kTokens[pick(std::size(kTokens))]);
                break;
            default:  // a digit run made longer
                // One digit repeated 1 to 12 times: three 7s inserted at position 1 turn 40 into
                // 47770.
                input.insert(at, std::string(pick(12) + 1, static_cast<char>('0' + pick(10))));
                break;
        }
    }
    return input;
}

}  // namespace fuzz
