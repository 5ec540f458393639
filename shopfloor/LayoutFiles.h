#pragma once
// The store's layout files ("rack_save_data.json", "PlacedItems.json") as they are read and
// written. Each is written with its last good copy beside it ("<name>.last-good", in the same
// save). A file is read only when it is a regular file inside the data folder (no link out, no
// control character in its name), within the size and entry caps, JSON, and every field it
// holds has the type the game writes: a count stored as text is damage, never a zero. A damaged
// file is moved aside as "<name>.corrupt-<time>", never written over, and the game falls back
// to the last good copy, with one warning and a notice on the screen.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/JsonRecord.h"

namespace shopfloor {

class LayoutFiles {
public:
    static constexpr const char* kLastGoodSuffix = ".last-good";
    // Far above what a store writes (a few kilobytes, a few dozen entries), far below what
    // would take the memory of a phone or the time of a start.
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;
    static constexpr size_t kMaxEntries = 1000;

    // The file's document, read as above, with its list (listField) capped; nullopt when the
    // store has neither the file nor its copy, or both are damaged. conforms checks the types.
    using Conforms = bool (*)(const platform::OrderedJson& document, std::string* why);
    static std::optional<platform::OrderedJson> Read(const std::string& name, const char* listField,
                                                     Conforms conforms, std::string_view failure);
    // Writes the file and its last good copy; false (logged after failure) when either failed.
    static bool Write(const std::string& name, const std::string& text, std::string_view failure);
    // True when every field of document that record knows holds the value record read from it
    // (numbers to float precision): a field of the wrong type read as its default is caught.
    static bool SameAsRead(const platform::OrderedJson& document, const platform::OrderedJson& record,
                           const std::string& at, std::string* why);

private:
    enum class Found { Missing, Good, Damaged };
    static Found Load(const std::filesystem::path& file, const char* listField, Conforms conforms,
                      std::optional<platform::OrderedJson>& document, std::string& why);
};

// The record in a layout file, read through LayoutFiles.
template <class T>
bool ConformsTo(const platform::OrderedJson& document, std::string* why) {
    T record{};
    platform::jsonrecord::FromValue(document, record);
    return LayoutFiles::SameAsRead(document, platform::jsonrecord::ToValue(record), "", why);
}

template <class T>
std::optional<T> ReadLayoutFile(const std::string& name, const char* listField, std::string_view failure) {
    auto document = LayoutFiles::Read(name, listField, &ConformsTo<T>, failure);
    if (!document) return std::nullopt;
    T record{};
    platform::jsonrecord::FromValue(*document, record);
    return record;
}

template <class T>
bool WriteLayoutFile(const std::string& name, const T& file, std::string_view failure) {
    return LayoutFiles::Write(name, platform::ToJson(file, 2), failure);
}

}  // namespace shopfloor
