#pragma once
// Saved records as JSON objects whose keys are the record's field names in declared order.
//
//   struct ShelfSave { int count = 0; float price = 1.5f; std::vector<Slot> slots; };
//   TOYSTORE_JSON_RECORD(ShelfSave, count, price, slots)   // same namespace as the record
//
// Reading is forgiving the way saved games need: a missing field, or one holding the wrong
// kind of value, keeps the record's default and nothing is logged for it. Enumerations are
// written as their integer values, floats in their shortest exact form ("0.1", not
// "0.10000000149011612"). Whole-document problems (missing file, empty, cut short, not JSON,
// not an object) are logged once, naming the file, and give nullopt.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {

using OrderedJson = nlohmann::ordered_json;

namespace jsonrecord {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// The double whose shortest decimal form is the float's shortest decimal form.
double ShortestDouble(float value);

// The deepest nesting of arrays and objects any of the game's readers accepts. The game writes
// three levels at most; a document nested thousands deep is damage or an attack, and walking it
// would exhaust the stack.
inline constexpr int kMaxDepth = 64;
// True when no array or object in the text lies more than maxDepth levels deep (strings are
// skipped, so brackets inside them do not count). Text that is not JSON may pass; the parser
// judges it.
bool WithinDepth(std::string_view text, int maxDepth = kMaxDepth);
// The one way the game parses JSON text: any document (not only objects), with the depth limit.
// Never throws; nullopt with *error telling what is wrong (without naming the source).
std::optional<OrderedJson> ParseDocument(std::string_view text, std::string* error);
// Parses a whole document that must be an object; logs "<source> is empty" and the like.
std::optional<OrderedJson> ParseObject(std::string_view text, std::string_view source);
// Never throws: text that is not valid UTF-8 is written with replacement characters.
std::string Dump(const OrderedJson& json, int indent);

template <class T>
OrderedJson ToValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return OrderedJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return OrderedJson(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return OrderedJson(ShortestDouble(value));
    } else if constexpr (IsVector<T>::value) {
        OrderedJson array = OrderedJson::array();
        for (const auto& element : value) array.push_back(ToValue<typename T::value_type>(element));
        return array;
    } else {
        return OrderedJson(value);
    }
}

template <class T>
bool ReadIntegral(const OrderedJson& json, T& out) {
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        if (!std::in_range<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (json.is_number_integer()) {
        const auto v = json.get<std::int64_t>();
        if (!std::in_range<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (json.is_number_float()) {
        // 3.0 is accepted as 3; 3.5 is the wrong kind of value for a whole number.
        const double d = json.get<double>();
        if (!(std::fabs(d) < 9007199254740992.0) || d != std::trunc(d)) return false;
        const auto v = static_cast<std::int64_t>(d);
        if (!std::in_range<T>(v)) return false;
        out = static_cast<T>(v);
        return true;
    }
    return false;
}

// Reads json into out; on the wrong kind of value returns false and leaves out as it was.
template <class T>
bool FromValue(const OrderedJson& json, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadIntegral(json, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadIntegral(json, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return false;
        const double d = json.get<double>();
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        out = json.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return false;
        T elements;
        elements.reserve(json.size());
        for (const auto& item : json) {
            typename T::value_type element{};
            FromValue(item, element);
            elements.push_back(std::move(element));
        }
        out = std::move(elements);
        return true;
    } else {
        // Records (through their TOYSTORE_JSON_RECORD from_json) and anything else nlohmann
        // knows. The copy means a failure half-way leaves out untouched.
        try {
            T copy = out;
            json.get_to(copy);
            out = std::move(copy);
            return true;
        } catch (const OrderedJson::exception&) {
            return false;
        }
    }
}

}  // namespace jsonrecord

// The record from JSON text; source names the text in log lines.
template <class T>
std::optional<T> ParseJson(std::string_view text, std::string_view source = "JSON text") {
    std::optional<OrderedJson> document = jsonrecord::ParseObject(text, source);
    if (!document) return std::nullopt;
    T record{};
    jsonrecord::FromValue(*document, record);
    return record;
}

// The record as JSON text: compact for indent < 0, else pretty with that many spaces.
template <class T>
std::string ToJson(const T& record, int indent = -1) {
    return jsonrecord::Dump(jsonrecord::ToValue(record), indent);
}

template <class T>
std::optional<T> ReadJson(const std::filesystem::path& path) {
    if (!Files::Exists(path)) {
        Log::Error("JSON file '{}' is missing", path.string());
        return std::nullopt;
    }
    std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) return std::nullopt;
    return ParseJson<T>(*text, "JSON file '" + path.string() + "'");
}

// Written through Files::WriteAllText, so the old file is replaced atomically.
template <class T>
bool WriteJson(const std::filesystem::path& path, const T& record, int indent = -1) {
    return Files::WriteAllText(path, ToJson(record, indent));
}

}  // namespace platform

#define TOYSTORE_JSON_RECORD_TO(field) \
    toystoreJson[#field] = ::platform::jsonrecord::ToValue(toystoreRecord.field);
#define TOYSTORE_JSON_RECORD_FROM(field)                                                 \
    if (auto toystoreIt = toystoreJson.find(#field); toystoreIt != toystoreJson.end()) { \
        ::platform::jsonrecord::FromValue(*toystoreIt, toystoreRecord.field);            \
    }

// Defines to_json and from_json for nlohmann::ordered_json. Put it in the record's namespace so
// argument-dependent lookup finds them; list every saved field, in the order they are declared.
#define TOYSTORE_JSON_RECORD(Type, ...)                                                   \
    [[maybe_unused]] inline void to_json(::nlohmann::ordered_json& toystoreJson,          \
                                         const Type& toystoreRecord) {                    \
        toystoreJson = ::nlohmann::ordered_json::object();                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TOYSTORE_JSON_RECORD_TO, __VA_ARGS__))   \
    }                                                                                     \
    [[maybe_unused]] inline void from_json(const ::nlohmann::ordered_json& toystoreJson,  \
                                           Type& toystoreRecord) {                        \
        if (!toystoreJson.is_object()) return;                                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TOYSTORE_JSON_RECORD_FROM, __VA_ARGS__)) \
    }
