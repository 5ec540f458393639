/*
 * Loads a JSON file of named values and hands them on only if the whole set passes. Fetch reads
 * the file anew at each call and gives its text to Parse, where one bad value rejects everything.
 * Failures are written through error, which must point to a string.
 */
#include "platform/LocalRemoteConfigSource.h"

#include "platform/Files.h"
#include "platform/JsonRecord.h"

namespace platform {

std::optional<nlohmann::ordered_json> LocalRemoteConfigSource::Parse(std::string_view text, std::string* error) {
    auto doc = jsonrecord::ParseDocument(text, error);
    if (!doc) return std::nullopt;
    if (!doc->is_object() || doc->size() > kMaxValues) {
        *error = "the values must be one JSON object of at most 256 names";
        return std::nullopt;
    }
    for (const auto& [name, value] : doc->items()) {
        // Null, arrays and nested objects end up here, so the values stay flat.
        if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
            *error = "\"" + name + "\" must be a boolean, a number or a text";
            return std::nullopt;
        }
    }
    return doc;
}

std::optional<nlohmann::ordered_json> LocalRemoteConfigSource::Fetch(std::string* error) {
    auto text = Files::ReadAllText(file_);
    if (!text) {
        *error = file_.string() + " cannot be read";
        return std::nullopt;
    }
    auto values = Parse(*text, error);
    if (!values) *error = file_.string() + ": " + *error;
    return values;
}

}  // namespace platform
