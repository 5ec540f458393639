/*
 * Turns JSON text into a range-checked set of ad settings and answers whether a given second falls
 * in an offline period. Load reads the file and passes its text to Parse, which starts from the
 * default values and overwrites those the document names. The first bad value ends the parse with
 * a message in *error, so callers get either a complete config or none. The error pointer is
 * written without a null check and must be valid.
 */
#include "platform/LocalAdConfig.h"

#include <cmath>

#include "platform/Files.h"
#include "platform/JsonRecord.h"

namespace platform {

namespace {

using Json = OrderedJson;

// Reads an optional number field within [min, max]; false with the message when it is there
// but not such a number.
bool Number(const Json& doc, const char* key, double min, double max, double& out, std::string* error) {
    // A missing key is no error: out keeps the default it already holds.
    if (!doc.contains(key)) return true;
    const Json& v = doc[key];
    // The type test comes first because get<double> throws on a value that is not a number. NaN
    // needs the isfinite test, since both range comparisons are false for it.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max) {
        *error = std::string("\"") + key + "\" must be a number from " + std::to_string(min) + " to " +
                 std::to_string(max);
        return false;
    }
    out = v.get<double>();
    return true;
}

bool Text(const Json& doc, const char* key, std::string& out, std::string* error) {
    if (!doc.contains(key)) return true;
    if (!doc[key].is_string() || doc[key].get_ref<const std::string&>().empty() ||
        doc[key].get_ref<const std::string&>().size() > 64) {
        *error = std::string("\"") + key + "\" must be a text of 1 to 64 characters";
        return false;
    }
    out = doc[key].get<std::string>();
    return true;
}

// A [from, to] pair of seconds, from <= to.
bool Period(const Json& v, double max, std::pair<double, double>& out) {
    // The size is checked before the elements are read. Equal ends pass: [2, 2] is a fixed load
    // time, but as an offline period it covers no moment.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    const double from = v[0].get<double>(), to = v[1].get<double>();
    if (!std::isfinite(from) || !std::isfinite(to) || from < 0 || to < from || to > max) return false;
    out = {from, to};
    return true;
}

}  // namespace

LocalAdConfig LocalAdConfig::NoFill() {
    LocalAdConfig config;
    // The other defaults stay, so a load still waits its 1 to 3 seconds before it is answered.
    config.fillRate = 0;
    return config;
}

std::optional<LocalAdConfig> LocalAdConfig::Parse(std::string_view text, std::string* error) {
    std::string problem;
    auto doc = jsonrecord::ParseDocument(text, &problem);
    if (!doc) {
        *error = problem;
        return std::nullopt;
    }
    if (!doc->is_object()) {
        *error = "the file must hold one JSON object";
        return std::nullopt;
    }
    LocalAdConfig c;
    // The && chain stops at the first bad field, so *error describes that one and is not
    // overwritten by a later check.
    const bool fields = Text(*doc, "network", c.network, error) && Text(*doc, "country", c.country, error) &&
                        Number(*doc, "fillRate", 0, 1, c.fillRate, error) &&
                        Number(*doc, "loadFailureRate", 0, 1, c.loadFailureRate, error) &&
                        Number(*doc, "displayFailureRate", 0, 1, c.displayFailureRate, error) &&
                        Number(*doc, "expirySeconds", 1, kMaxSeconds, c.expirySeconds, error) &&
                        Number(*doc, "initialiseSeconds", 0, kMaxSeconds, c.initialiseSeconds, error) &&
                        Number(*doc, "skipAfterSeconds", 0, kMaxSeconds, c.skipAfterSeconds, error) &&
                        Number(*doc, "rewardedSeconds", 0, kMaxSeconds, c.rewardedSeconds, error);
    if (!fields) return std::nullopt;
    if (doc->contains("loadSeconds")) {
        std::pair<double, double> load;
        if (!Period((*doc)["loadSeconds"], kMaxSeconds, load)) {
            *error = "\"loadSeconds\" must be [shortest, longest] seconds, up to " + std::to_string(kMaxSeconds);
            return std::nullopt;
        }
        std::tie(c.loadSecondsMin, c.loadSecondsMax) = load;
    }
    if (doc->contains("offline")) {
        const Json& periods = (*doc)["offline"];
        // The message spells out 64, so it has to change together with kMaxOfflinePeriods.
        if (!periods.is_array() || periods.size() > kMaxOfflinePeriods) {
            *error = "\"offline\" must be a list of at most 64 [from, to] periods";
            return std::nullopt;
        }
        for (const Json& p : periods) {
            std::pair<double, double> period;
            // These times count from the network's start, so they may lie far beyond kMaxSeconds,
            // which limits single durations.
            if (!Period(p, 1e9, period)) {
                *error = "an \"offline\" period must be [from, to] seconds with from <= to";
                return std::nullopt;
            }
            c.offline.push_back(period);
        }
    }
    if (doc->contains("revenue")) {
        const Json& revenue = (*doc)["revenue"];
        if (!revenue.is_object()) {
            *error = "\"revenue\" must be an object of formats";
            return std::nullopt;
        }
        // The loop relies on AdFormat's values running from 0 to 3, as they index revenue, and on
        // AdFormatName for the JSON keys. A new format needs the array, this bound and the name
        // extended together.
        for (int f = 0; f < 4; ++f)
            if (!Number(revenue, AdFormatName(static_cast<AdFormat>(f)), 0, kMaxRevenue, c.revenue[f], error))
                return std::nullopt;
    }
    return c;
}

std::optional<LocalAdConfig> LocalAdConfig::Load(const std::string& path, std::string* error) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        *error = "cannot be read";
        return std::nullopt;
    }
    return Parse(*text, error);
}

bool LocalAdConfig::OfflineAt(double seconds) const {
    // The end is exclusive: with [0, 20], second 19.9 is offline and second 20 is online. Periods
    // may overlap or come in any order, since each is tested until one matches.
    for (const auto& [from, to] : offline)
        if (seconds >= from && seconds < to) return true;
    return false;
}

}  // namespace platform
