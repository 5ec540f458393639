/*
 * Loads authored JSON and reads typed fields out of it, keeping the first problem as one message.
 * A caller reads the text, parses it, picks its lists, then names each entry with SetEntry before
 * reading that entry's fields. The field readers go through Member for the lookup, check type and
 * range, and write the result only once the value has passed. Failure is shared state: a recorded
 * error stays for the reader's lifetime, so one reader serves one file.
 */
#include "core/DataFileReader.h"

#include <algorithm>
#include <cmath>

#include "platform/Files.h"
#include "platform/JsonRecord.h"

namespace core {

// Uses a reader of its own, so the message carries the file but no entry. A null error is allowed
// and drops the message.
std::optional<std::string> DataFileReader::ReadFile(const std::filesystem::path& file, std::string* error) {
    DataFileReader reader(file.string());
    std::string text;
    if (!reader.ReadText(file, text)) {
        if (error) *error = reader.Error();
        return std::nullopt;
    }
    return text;
}

// Later problems leave the first message in place, as they are often its consequences. Returning
// false lets callers report and leave in one statement.
bool DataFileReader::Fail(const std::string& message) {
    if (error_.empty())
        error_ = entry_.empty() ? source_ + ": " + message : source_ + ": " + entry_ + ": " + message;
    return false;
}

bool DataFileReader::ReadText(const std::filesystem::path& file, std::string& out) {
    if (!platform::Files::IsFile(file)) return Fail("the file is missing");
    std::optional<std::string> text = platform::Files::ReadAllText(file);
    if (!text) return Fail("the file cannot be read");
    out = std::move(*text);
    return true;
}

bool DataFileReader::ParseText(const std::string& text, Json& out) {
    std::string problem;
    std::optional<Json> document = platform::jsonrecord::ParseDocument(text, &problem);
    if (!document) return Fail("not valid JSON (the text " + problem + ")");
    out = std::move(*document);
    // Valid JSON with a list or a bare value at the top is refused here, since the readers look
    // fields up by name.
    if (!out.is_object()) return Fail("the file must hold a JSON object");
    return true;
}

// On success out points into the document, so the document must outlive it and stay unchanged.
bool DataFileReader::Array(const Json& document, const char* field, const Json*& out) {
    auto it = document.find(field);
    if (it == document.end()) return Fail(std::string("the list '") + field + "' is missing");
    if (!it->is_array()) return Fail(std::string("'") + field + "' must be a list");
    out = &*it;
    return true;
}

// Null has two meanings: a problem was recorded, or an optional field is absent. Callers tell them
// apart with Failed(), so after any earlier error an absent optional field also gives false.
const DataFileReader::Json* DataFileReader::Member(const Json& entry, const char* field, bool required) {
    if (!entry.is_object()) {
        Fail("the entry must be a JSON object");
        return nullptr;
    }
    auto it = entry.find(field);
    if (it == entry.end()) {
        if (required) Fail(std::string("the field '") + field + "' is missing");
        return nullptr;
    }
    return &*it;
}

bool DataFileReader::Int(const Json& entry, const char* field, int& out, bool required) {
    const Json* v = Member(entry, field, required);
    if (!v) return !Failed();
    // A number held as floating point is refused, even one with no fraction such as 3.0.
    if (!v->is_number_integer()) return Fail(std::string("'") + field + "' must be a whole number");
    const auto n = v->get<long long>();
    // The limit of a billion either way fits an int, so the cast below loses nothing.
    if (n < -1000000000LL || n > 1000000000LL) return Fail(std::string("'") + field + "' is out of range");
    out = static_cast<int>(n);
    return true;
}

bool DataFileReader::Float(const Json& entry, const char* field, float& out, bool required) {
    const Json* v = Member(entry, field, required);
    if (!v) return !Failed();
    if (!v->is_number()) return Fail(std::string("'") + field + "' must be a number");
    const double d = v->get<double>();
    // Checked as a double, before narrowing, so the limit applies to the value as it was written
    // in the file.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return Fail(std::string("'") + field + "' is out of range");
    out = static_cast<float>(d);
    return true;
}

bool DataFileReader::Bool(const Json& entry, const char* field, bool& out, bool required) {
    const Json* v = Member(entry, field, required);
    if (!v) return !Failed();
    if (!v->is_boolean()) return Fail(std::string("'") + field + "' must be true or false");
    out = v->get<bool>();
    return true;
}

bool DataFileReader::String(const Json& entry, const char* field, std::string& out, bool required) {
    const Json* v = Member(entry, field, required);
    if (!v) return !Failed();
    if (!v->is_string()) return Fail(std::string("'") + field + "' must be a text");
    out = v->get<std::string>();
    return true;
}

bool DataFileReader::Strings(const Json& entry, const char* field, std::vector<std::string>& out,
                             bool required) {
    const Json* v = Member(entry, field, required);
    if (!v) return !Failed();
    if (!v->is_array()) return Fail(std::string("'") + field + "' must be a list of texts");
    // Gathered apart from out, so a bad item halfway leaves the caller's list as it was.
    std::vector<std::string> values;
    for (const Json& item : *v) {
        if (!item.is_string()) return Fail(std::string("'") + field + "' must be a list of texts");
        values.push_back(item.get<std::string>());
    }
    out = std::move(values);
    return true;
}

bool DataFileReader::Vector(const Json& entry, const char* field, platform::Vector3& out, bool required) {
    const Json* v = Member(entry, field, required);
    if (!v) return !Failed();
    if (!v->is_array() || v->size() != 3 ||
        !std::all_of(v->begin(), v->end(), [](const Json& n) { return n.is_number(); }))
        return Fail(std::string("'") + field + "' must be a list of three numbers");
    const platform::Vector3 read{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    // Checked after narrowing to float: a number such as 1e39 is finite in the file but too large
    // for a float.
    if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z))
        return Fail(std::string("'") + field + "' must hold finite numbers");
    out = read;
    return true;
}

bool DataFileReader::Colour(const Json& entry, const char* field, platform::Color& out, bool required) {
    // Starts from the caller's colour, so an absent optional field passes through Vector
    // unchanged. Those channels are then range-checked like read ones, and alpha becomes 1.
    platform::Vector3 rgb{out.r, out.g, out.b};
    if (!Vector(entry, field, rgb, required)) return false;
    if (rgb.x < 0 || rgb.x > 1 || rgb.y < 0 || rgb.y > 1 || rgb.z < 0 || rgb.z > 1)
        return Fail(std::string("'") + field + "' values must lie between 0 and 1");
    out = {rgb.x, rgb.y, rgb.z, 1};
    return true;
}

// Stops at the first field not listed, comparing names exactly, case included. A field newly read
// by a loader must therefore be added to its list too.
bool DataFileReader::OnlyFields(const Json& entry, std::initializer_list<std::string_view> known) {
    if (!entry.is_object()) return Fail("the entry must be a JSON object");
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || k == it.key();
        if (!found) return Fail("unknown field '" + it.key() + "'");
    }
    return true;
}

}  // namespace core
