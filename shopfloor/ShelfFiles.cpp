/*
 * Turns the content of a shelf row into a small JSON text and back, and decides which file on disk
 * a stored path may stand for. Read and Write hand the stored path to Resolve first and go on with
 * the path it returns, using the stored one just for the message when it is refused. Read then
 * works through existence, text, JSON and the two numbers, and gives up at the first step that
 * fails. Nothing is kept between calls, so each call settles its path anew.
 */
#include "shopfloor/ShelfFiles.h"

#include <algorithm>
#include <cmath>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Guid.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace shopfloor {

namespace fs = std::filesystem;
using platform::Log;
using platform::OrderedJson;

namespace {

// 2^53, or 9007199254740992: up to here a double holds each whole number exactly, so a count
// written as 3.0 converts without rounding.
constexpr long long kLargestWhole = 1LL << 53;

// The file keeps a reference to the product record the way the engine serialises one; nothing
// reads it back (the product comes from "myitemName"), so any stable non-zero number will do.
struct ShelfItemRef {
    // Stays 0 when the record has no product bound; ToText writes 1 or more for the catalogue's
    // entries.
    int instanceID = 0;
};
TOYSTORE_JSON_RECORD(ShelfItemRef, instanceID)

struct ShelfFileRecord {
    ShelfItemRef itemData;
    int ItemCount = 0;
    core::itemsName myitemName = core::itemsName::Teddy_Bears;
};
// The member names become the JSON keys, and Read looks for "ItemCount" and "myitemName" as
// literal text. Renaming a member here without changing Read makes newly written files unreadable.
TOYSTORE_JSON_RECORD(ShelfFileRecord, itemData, ItemCount, myitemName)

bool ReadWhole(const OrderedJson& object, const char* member, long long& out) {
    // A missing member and one that is not a number both give false, and out is then left as it
    // was.
    auto it = object.find(member);
    if (it == object.end() || !it->is_number()) return false;
    if (it->is_number_unsigned()) {
        const auto v = it->get<unsigned long long>();
        // Compared while still unsigned, so a value too big for long long is refused before the
        // cast could turn it negative.
        if (v > static_cast<unsigned long long>(kLargestWhole)) return false;
        out = static_cast<long long>(v);
        return true;
    }
    if (it->is_number_integer()) {
        out = it->get<long long>();
        return true;
    }
    // 3.0 is a whole number; 3.5, huge values and non-numbers are not.
    const double d = it->get<double>();
    // Written as a negated "less than" so that NaN fails too. The range test must precede the cast
    // below, because converting a double that does not fit a long long is undefined.
    if (!(std::fabs(d) < static_cast<double>(kLargestWhole)) || d != std::trunc(d)) return false;
    out = static_cast<long long>(d);
    return true;
}

}  // namespace

fs::path ShelfFiles::Folder() {
    return platform::DataFolder::Path() / kFolderName;
}

// Prefix and ending must match what IsShelfFileName tests, or Resolve no longer recognises new
// files by name once the data folder has moved.
fs::path ShelfFiles::NewFilePath() {
    return platform::Files::NewFileIn(Folder(), kFilePrefix, ".json");
}

bool ShelfFiles::IsShelfFileName(std::string_view name) {
    constexpr std::string_view kPrefix = kFilePrefix, kSuffix = ".json";
    // The length test comes first because it keeps the subtraction below from wrapping round and
    // stops prefix and suffix from overlapping: 12 + 5 characters are fixed, so a name needs at
    // least 18.
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) && name.ends_with(kSuffix) &&
           platform::IsGuid(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
}

std::optional<fs::path> ShelfFiles::Resolve(const fs::path& stored) {
    const std::string& text = stored.native();
    // The system stops at a NUL while the checks would read past it, so the two would judge
    // different files; no name the game writes holds any control character.
    if (text.empty() ||
        std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return std::nullopt;
    const fs::path file = IsShelfFileName(stored.filename().string()) ? Folder() / stored.filename()
                          : stored.is_absolute()                        ? stored
                                                                        : platform::DataFolder::Path() / stored;
    // Checked for all three cases above, including a name of the game's form, since such a name
    // can still be a link that leads elsewhere.
    if (!platform::DataFolder::Contains(kFolderName, file)) return std::nullopt;
    return file;
}

bool ShelfFiles::IsShelfPath(const fs::path& path) {
    return Resolve(path).has_value();
}

std::optional<core::ShelfData> ShelfFiles::Read(const fs::path& stored, int productCount) {
    const std::optional<fs::path> file = Resolve(stored);
    if (!file) {
        Log::Error("Shelf file '{}' is not in {}; not read", stored.string(), kFolderName);
        return std::nullopt;
    }
    const fs::path& path = *file;
    if (!platform::Files::Exists(path)) {
        Log::Error("Shelf file '{}' is missing", path.string());
        return std::nullopt;
    }
    std::optional<std::string> text = platform::Files::ReadAllText(path);
    if (!text) return std::nullopt;
    std::optional<OrderedJson> document =
        platform::jsonrecord::ParseObject(*text, "Shelf file '" + path.string() + "'");
    if (!document) return std::nullopt;

    long long count = 0, product = 0;
    if (!ReadWhole(*document, "ItemCount", count)) {
        Log::Error("Shelf file '{}' has no whole-number \"ItemCount\"", path.string());
        return std::nullopt;
    }
    if (!ReadWhole(*document, "myitemName", product)) {
        Log::Error("Shelf file '{}' has no whole-number \"myitemName\"", path.string());
        return std::nullopt;
    }
    // Tested on the long long, before the cast to the enum: with 3 products, 0 to 2 pass and 3 is
    // refused. A productCount of 0 refuses every file.
    if (product < 0 || product >= productCount) {
        Log::Error("Shelf file '{}' names product {}, which is not in the catalogue", path.string(), product);
        return std::nullopt;
    }
    core::ShelfData record;
    record.myitemName = static_cast<core::itemsName>(product);
    // The count is brought into range before it is narrowed to int: -4 becomes 0 with a warning,
    // 250000 becomes 100000 without one.
    if (count < 0) {
        Log::Warning("Shelf file '{}' holds {} units; read as 0", path.string(), count);
        count = 0;
    }
    // A count beyond any layout is cut back to the layout by the shelf when it starts.
    record.ItemCount = count > 100000 ? 100000 : static_cast<int>(count);
    return record;
}

std::string ShelfFiles::ToText(const core::ShelfData& record) {
    ShelfFileRecord file;
    // Shifted by one so that the product with value 0 is written as 1 and stays distinct from 0,
    // which means no product is bound.
    file.itemData.instanceID = record.itemData ? static_cast<int>(record.itemData->itemName) + 1 : 0;
    file.ItemCount = record.ItemCount;
    file.myitemName = record.myitemName;
    return platform::ToJson(file);
}

bool ShelfFiles::Write(const fs::path& stored, const core::ShelfData& record) {
    const std::optional<fs::path> file = Resolve(stored);
    if (!file) {
        Log::Error("Shelf file '{}' is not in {}; not written", stored.string(), kFolderName);
        return false;
    }
    return platform::Files::WriteAllText(*file, ToText(record));
}

}  // namespace shopfloor
