/*
 * Reading a layout file tries the main file first and then its copy, and returns the first
 * document that passes every check. Load sorts one candidate into missing, damaged or good, and
 * Read decides from that whether to go on, move the file aside or tell the player. The type check
 * is a round trip: conforms turns the document into a record and back into JSON, and SameAsRead
 * compares the two. Write stores the same text under both names, the main file first.
 */
#include "shopfloor/LayoutFiles.h"

#include <algorithm>
#include <cmath>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "shopfloor/LevelManager.h"

namespace shopfloor {

namespace fs = std::filesystem;
using platform::Files;
using platform::Log;
using platform::OrderedJson;

namespace {

constexpr const char* kNotice = "A saved file of the store was damaged; the store is as it was last saved whole";

bool NumbersMatch(double stored, double read) {
    // The tolerance grows with the values, since a float field gives back a slightly different
    // double: 0.1 returns as about 0.1000000015, well inside the 1e-7 allowed. A stored 2.5 that
    // reads back as 2 is off by 0.5 and fails.
    return stored == read || std::fabs(stored - read) <= 1e-6 * std::max(std::fabs(stored), std::fabs(read));
}

void TellPlayer() {
    if (LevelManager* controller = LevelManager::Instance.Get()) controller->ShowWarning(kNotice);
}

}  // namespace

// The record leads the walk, so fields of the document it does not know are ignored. The path
// grows with each level, as in "racks[2].count", and why is written once, at the first mismatch,
// because every caller returns at once.
bool LayoutFiles::SameAsRead(const OrderedJson& document, const OrderedJson& record, const std::string& at,
                             std::string* why) {
    auto fail = [&](const std::string& what) {
        if (why) *why = (at.empty() ? std::string("the file") : "\"" + at + "\"") + " " + what;
        return false;
    };
    if (record.is_object()) {
        if (!document.is_object()) return fail("is not an object");
        for (const auto& [key, value] : record.items()) {
            auto it = document.find(key);
            if (it == document.end()) continue;  // an older save without the field: its default
            if (!SameAsRead(*it, value, at.empty() ? key : at + "." + key, why)) return false;
        }
        return true;
    }
    if (record.is_array()) {
        // The lengths must agree before the loop, which uses one index for both lists.
        if (!document.is_array() || document.size() != record.size()) return fail("is not a list");
        for (size_t i = 0; i < record.size(); ++i)
            if (!SameAsRead(document[i], record[i], at + "[" + std::to_string(i) + "]", why)) return false;
        return true;
    }
    if (record.is_number()) {
        if (!document.is_number() || !NumbersMatch(document.get<double>(), record.get<double>()))
            return fail("is not a number the game can hold");
        return true;
    }
    if (document != record) return fail("does not hold the kind of value the game writes");
    return true;
}

LayoutFiles::Found LayoutFiles::Load(const fs::path& file, const char* listField, Conforms conforms,
                                     std::optional<OrderedJson>& document, std::string& why) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to nothing is not taken for a missing
    // file but goes on to the checks below.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (status.type() == fs::file_type::not_found) return Found::Missing;
    // Read only what lies in the data folder itself: a link that leads out is not the save.
    if (!platform::DataFolder::Contains("", file) || !Files::IsFile(file)) {
        why = "is not a file in the data folder";
        return Found::Damaged;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (Files::SizeOf(file) > kMaxBytes) {
        why = "is larger than any store the game saves";
        return Found::Damaged;
    }
    std::optional<std::string> text = Files::ReadAllText(file);
    if (!text) {
        why = "cannot be read";
        return Found::Damaged;
    }
    std::string error;
    document = platform::jsonrecord::ParseDocument(*text, &error);
    if (!document || !document->is_object()) {
        why = document ? "is not a JSON object" : "is not JSON (" + error + ")";
        return Found::Damaged;
    }
    const auto list = document->find(listField);
    // An absent list, or a field that is not a list, passes here and is left to conforms. Exactly
    // kMaxEntries entries are still accepted.
    if (list != document->end() && list->is_array() && list->size() > kMaxEntries) {
        why = "lists more than " + std::to_string(kMaxEntries) + " entries";
        return Found::Damaged;
    }
    if (!conforms(*document, &why)) return Found::Damaged;
    return Found::Good;
}

std::optional<OrderedJson> LayoutFiles::Read(const std::string& name, const char* listField, Conforms conforms,
                                             std::string_view failure) {
    const fs::path file = platform::DataFolder::Path() / name;
    const fs::path copy = platform::DataFolder::Path() / (name + kLastGoodSuffix);
    bool damaged = false;
    for (const fs::path& candidate : {file, copy}) {
        std::optional<OrderedJson> document;
        std::string why;
        switch (Load(candidate, listField, conforms, document, why)) {
            case Found::Good:
                // A good copy beside a merely missing main file is used without a warning.
                if (damaged) {
                    Log::Warning("{}: {} was damaged; the store is read from its last good copy", failure, name);
                    TellPlayer();
                }
                return document;
            case Found::Missing:
                continue;
            case Found::Damaged: {
                damaged = true;
                const std::optional<fs::path> aside = Files::MoveAside(candidate);
                Log::Error("{}: {} {}; {}", failure, candidate.filename().string(), why,
                           aside ? "moved aside as " + aside->filename().string() : std::string("left in place"));
                break;
            }
        }
    }
    // With both files missing, as in a new store, this is skipped and the caller gets nullopt
    // silently.
    if (damaged) {
        Log::Error("{}: {} and its last good copy cannot be used; the store stays as it is built", failure, name);
        TellPlayer();
    }
    return std::nullopt;
}

bool LayoutFiles::Write(const std::string& name, const std::string& text, std::string_view failure) {
    const fs::path folder = platform::DataFolder::Path();
    // The copy is written only after the main file succeeded, so a failed first write leaves the
    // previous copy untouched for the next Read.
    const bool ok = Files::WriteAllText(folder / name, text) && Files::WriteAllText(folder / (name + kLastGoodSuffix), text);
    if (!ok) Log::Error("{}: the file could not be written", failure);
    return ok;
}

}  // namespace shopfloor
