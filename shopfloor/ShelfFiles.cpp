#include "shopfloor/ShelfFiles.h"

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

constexpr long long kLargestWhole = 1LL << 53;

// The file keeps a reference to the product record the way the engine serialises one; nothing
// reads it back (the product comes from "myitemName"), so any stable non-zero number will do.
struct ShelfItemRef {
    int instanceID = 0;
};
TOYSTORE_JSON_RECORD(ShelfItemRef, instanceID)

struct ShelfFileRecord {
    ShelfItemRef itemData;
    int ItemCount = 0;
    core::itemsName myitemName = core::itemsName::Teddy_Bears;
};
TOYSTORE_JSON_RECORD(ShelfFileRecord, itemData, ItemCount, myitemName)

bool ReadWhole(const OrderedJson& object, const char* member, long long& out) {
    auto it = object.find(member);
    if (it == object.end() || !it->is_number()) return false;
    if (it->is_number_unsigned()) {
        const auto v = it->get<unsigned long long>();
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
    if (!(std::fabs(d) < static_cast<double>(kLargestWhole)) || d != std::trunc(d)) return false;
    out = static_cast<long long>(d);
    return true;
}

}  // namespace

fs::path ShelfFiles::Folder() {
    return platform::DataFolder::Path() / kFolderName;
}

fs::path ShelfFiles::NewFilePath() {
    return Folder() / (std::string(kFilePrefix) + platform::NewGuid() + ".json");
}

bool ShelfFiles::IsShelfPath(const fs::path& path) {
    return !path.empty() && platform::DataFolder::Contains(kFolderName, path);
}

std::optional<core::ShelfData> ShelfFiles::Read(const fs::path& path, int productCount) {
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
    if (product < 0 || product >= productCount) {
        Log::Error("Shelf file '{}' names product {}, which is not in the catalogue", path.string(), product);
        return std::nullopt;
    }
    core::ShelfData record;
    record.myitemName = static_cast<core::itemsName>(product);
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
    file.itemData.instanceID = record.itemData ? static_cast<int>(record.itemData->itemName) + 1 : 0;
    file.ItemCount = record.ItemCount;
    file.myitemName = record.myitemName;
    return platform::ToJson(file);
}

bool ShelfFiles::Write(const fs::path& path, const core::ShelfData& record) {
    return platform::Files::WriteAllText(path, ToText(record));
}

}  // namespace shopfloor
