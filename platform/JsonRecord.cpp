/*
 * Reads and writes JSON text for the record templates. ParseObject relies on ParseDocument, which
 * refuses blank or too deeply nested text before parsing and turns parser exceptions into
 * messages. ParseDocument only reports through its error argument; ParseObject adds the source
 * name and logs.
 */
#include "platform/JsonRecord.h"

#include <fmt/format.h>

#include <charconv>

namespace platform::jsonrecord {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // fmt prints the shortest decimal that reads back as the same float; reading that decimal
    // as a double makes the JSON writer print the same short text.
    const std::string text = fmt::format("{}", value);
    // Starts as the plain widened value, which stays in place if from_chars cannot read the text.
    double d = static_cast<double>(value);
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// Counts open brackets in one pass without recursion: "[[1]]" with maxDepth 1 fails at the second
// bracket.
bool WithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skip the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<OrderedJson> ParseDocument(std::string_view text, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<OrderedJson> {
        // Callers may pass a null error when they need only the result.
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return fail("is empty");
    if (!WithinDepth(text)) return fail(fmt::format("nests deeper than {} levels", kMaxDepth));
    try {
        return OrderedJson::parse(text.begin(), text.end());
    } catch (const OrderedJson::parse_error& e) {
        // An error position that reaches the end of the text suggests a cut-off file; an earlier
        // one is reported as bad syntax.
        if (e.byte >= text.size()) return fail(std::string("ends too early (cut short?): ") + e.what());
        return fail(std::string("is not valid JSON: ") + e.what());
    } catch (const OrderedJson::out_of_range& e) {
        // A number such as 1e999 is well-formed JSON but overflows a double, so it arrives as a
        // different exception.
        return fail(std::string("holds a number beyond what a double can hold: ") + e.what());
    } catch (const std::exception& e) {
        return fail(std::string("cannot be read as JSON: ") + e.what());
    }
}

std::optional<OrderedJson> ParseObject(std::string_view text, std::string_view source) {
    std::string error;
    std::optional<OrderedJson> document = ParseDocument(text, &error);
    if (!document) {
        Log::Error("{} {}", source, error);
        return std::nullopt;
    }
    // Valid JSON of another kind, such as an array, is refused here because record fields are
    // looked up by key.
    if (!document->is_object()) {
        Log::Error("{} does not hold a JSON object (it holds {})", source, document->type_name());
        return std::nullopt;
    }
    return document;
}

std::string Dump(const OrderedJson& json, int indent) {
    return json.dump(indent < 0 ? -1 : indent, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace platform::jsonrecord
