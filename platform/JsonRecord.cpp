#include "platform/JsonRecord.h"

#include <fmt/format.h>

#include <charconv>

namespace platform::jsonrecord {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // fmt prints the shortest decimal that reads back as the same float; reading that decimal
    // as a double makes the JSON writer print the same short text.
    const std::string text = fmt::format("{}", value);
    double d = static_cast<double>(value);
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

std::optional<OrderedJson> ParseObject(std::string_view text, std::string_view source) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        Log::Error("{} is empty", source);
        return std::nullopt;
    }
    OrderedJson document;
    try {
        document = OrderedJson::parse(text.begin(), text.end());
    } catch (const OrderedJson::parse_error& e) {
        if (e.byte >= text.size()) {
            Log::Error("{} ends too early (cut short?): {}", source, e.what());
        } else {
            Log::Error("{} is not valid JSON: {}", source, e.what());
        }
        return std::nullopt;
    } catch (const OrderedJson::exception& e) {
        Log::Error("{} cannot be read as JSON: {}", source, e.what());
        return std::nullopt;
    }
    if (!document.is_object()) {
        Log::Error("{} does not hold a JSON object (it holds {})", source, document.type_name());
        return std::nullopt;
    }
    return document;
}

std::string Dump(const OrderedJson& json, int indent) {
    return json.dump(indent < 0 ? -1 : indent, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace platform::jsonrecord
