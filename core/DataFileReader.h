#pragma once
// Reads the game's authored data files (catalogue, level table) with checks that name the file,
// the entry and the field of the first problem, so a bad edit stops the game with one clear
// message instead of surfacing as a wrong price or a crash much later.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace core {

class DataFileReader {
public:
    using Json = nlohmann::ordered_json;

    explicit DataFileReader(std::string source) : source_(std::move(source)) {}

    // The file's text; false (with the error kept) when it is missing or unreadable.
    bool ReadText(const std::filesystem::path& file, std::string& out);
    // The whole text of a data file, or nullopt with *error naming the file.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error);
    // The text as a JSON object; false (with the error kept) when it is malformed.
    bool ParseText(const std::string& text, Json& out);

    // An array member of the document; false when missing or not an array.
    bool Array(const Json& document, const char* field, const Json*& out);

    // Fields of one entry. Required fields fail when missing; optional ones keep out as it is.
    bool Int(const Json& entry, const char* field, int& out, bool required = true);
    bool Float(const Json& entry, const char* field, float& out, bool required = true);
    bool Bool(const Json& entry, const char* field, bool& out, bool required = true);
    bool String(const Json& entry, const char* field, std::string& out, bool required = true);
    bool Strings(const Json& entry, const char* field, std::vector<std::string>& out, bool required = true);
    // A list of three finite numbers.
    bool Vector(const Json& entry, const char* field, platform::Vector3& out, bool required = true);
    // A list of three numbers from 0 to 1 (red, green, blue); opaque.
    bool Colour(const Json& entry, const char* field, platform::Color& out, bool required = true);
    // Fails on a member that is none of the known fields (a typo would otherwise be ignored).
    bool OnlyFields(const Json& entry, std::initializer_list<std::string_view> known);

    // The entry that following messages name ("products[5] (Gurby)").
    void SetEntry(std::string entry) { entry_ = std::move(entry); }
    // Records the first problem, "<file>: <entry>: <message>"; always false.
    bool Fail(const std::string& message);
    const std::string& Error() const { return error_; }
    bool Failed() const { return !error_.empty(); }

private:
    const Json* Member(const Json& entry, const char* field, bool required);
    std::string source_;
    std::string entry_;
    std::string error_;
};

}  // namespace core
