/*
 * Turns the furniture JSON into a FurnitureLayout or a single error message. Load reads the file
 * and passes the text to Parse, which checks the top-level fields, the delivery drop, the pieces
 * and the zones in that order and stops at the first fault. The Read functions fill an output
 * argument and return false once the reason is recorded in the shared DataFileReader, from which
 * Parse copies it for the caller. An output may be half filled after a failure, so Parse hands out
 * its layout when all checks have passed and not before.
 */
#include "startup/FurnitureLayout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/DataFileReader.h"
#include "startup/StoreLayout.h"

namespace startup {

namespace {

using core::DataFileReader;
using Json = DataFileReader::Json;
using platform::Vector3;

// Three numbers, each within limit of zero; read as doubles, so one beyond a float is refused
// before it is turned into one.
bool ReadVector(DataFileReader& reader, const Json& entry, const char* field, Vector3& out, double limit) {
    // An entry that is not an object and an object without the field both end up at entry.end(),
    // so they get the same message as a list of the wrong length.
    auto it = entry.is_object() ? entry.find(field) : entry.end();
    if (it == entry.end() || !it->is_array() || it->size() != 3 ||
        !std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); }))
        return reader.Fail(std::string("'") + field + "' must be a list of three numbers");
    double v[3];
    for (size_t i = 0; i < 3; ++i) {
        v[i] = (*it)[i].get<double>();
        // The finite test comes first, and the limit itself is allowed: with a limit of 1, both 1
        // and -1 pass and 1.01 is refused. Callers that want no negative numbers check for that
        // themselves.
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > limit)
            return reader.Fail(std::string("'") + field + "' must hold numbers within " + std::to_string(static_cast<int>(limit)) +
                               " of zero");
    }
    out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    return true;
}

// Zones and the delivery drop lie where a store can be: within its reach of the origin, and no
// larger than the space that reach spans.
bool ReadBox(DataFileReader& reader, const Json& entry, ZoneBox& box) {
    // The size may be twice the reach because a position can lie that far to either side of the
    // origin. A size of zero passes; a negative one is refused below.
    if (!reader.OnlyFields(entry, {"position", "size"}) ||
        !ReadVector(reader, entry, "position", box.position, StoreLayout::kReach) ||
        !ReadVector(reader, entry, "size", box.size, 2 * StoreLayout::kReach))
        return false;
    if (box.size.x < 0 || box.size.y < 0 || box.size.z < 0) return reader.Fail("'size' must not be negative");
    return true;
}

// The match is exact, capitals included, so "Rack" is refused. A new kind needs a row here and a
// mention in the message.
bool ReadKind(DataFileReader& reader, const std::string& text, FurnitureKind& kind) {
    const std::pair<const char*, FurnitureKind> kinds[] = {
        {"rack", FurnitureKind::Rack}, {"decor", FurnitureKind::Decor}, {"rug", FurnitureKind::Rug}, {"roof", FurnitureKind::Roof}};
    for (const auto& [name, value] : kinds)
        if (text == name) {
            kind = value;
            return true;
        }
    return reader.Fail("unknown piece kind '" + text + "' (rack, decor, rug or roof)");
}

bool ReadPiece(DataFileReader& reader, const Json& entry, FurniturePiece& piece) {
    std::string kind;
    Vector3 rgb{0.7f, 0.7f, 0.7f};
    if (!reader.OnlyFields(entry, {"name", "kind", "width", "depth", "height", "rowHeights", "color"}) ||
        !reader.String(entry, "name", piece.name) || !reader.String(entry, "kind", kind) ||
        !ReadKind(reader, kind, piece.kind) || !reader.Float(entry, "width", piece.width) ||
        !reader.Float(entry, "depth", piece.depth) || !reader.Float(entry, "height", piece.height) ||
        !ReadVector(reader, entry, "color", rgb, 1))
        return false;
    // ReadVector has already capped the colour at 1 but lets negatives down to -1 through, so the
    // lower end is checked here. Alpha is always 1.
    if (rgb.x < 0 || rgb.y < 0 || rgb.z < 0) return reader.Fail("'color' must hold numbers from 0 to 1");
    piece.color = {rgb.x, rgb.y, rgb.z, 1};
    // Written as "not greater than" so that a NaN, which fails every comparison, would be refused
    // as well.
    if (!(piece.width > 0.1f) || !(piece.depth > 0.02f) || !(piece.height > 0.02f))
        return reader.Fail("'width', 'depth' and 'height' are too small for a piece");
    if (piece.width > StoreLayout::kMaxFixtureSize || piece.depth > StoreLayout::kMaxFixtureSize ||
        piece.height > StoreLayout::kMaxFixtureSize)
        return reader.Fail("'width', 'depth' and 'height' must be at most " +
                           std::to_string(static_cast<int>(StoreLayout::kMaxFixtureSize)) + " m for a piece");
    auto rows = entry.find("rowHeights");
    // For other kinds the mere presence of the field is an error, even with an empty list.
    if (piece.kind != FurnitureKind::Rack) {
        if (rows != entry.end()) return reader.Fail("only racks carry shelf rows");
        return true;
    }
    if (rows == entry.end() || !rows->is_array() || rows->empty() || rows->size() > 4)
        return reader.Fail("a rack carries 1 to 4 shelf rows ('rowHeights')");
    // Starting at -1 lets the first row lie at height 0, since 0 is above -1 + 0.15. After that, a
    // row at 0.2 means the next must be above 0.35: 0.3 is refused and 0.4 passes. A row that is
    // not a number becomes -1 and fails the same test.
    float below = -1;
    for (const Json& row : *rows) {
        const float h = row.is_number() ? row.get<float>() : -1;
        if (!std::isfinite(h) || h < 0 || h >= piece.height || h <= below + 0.15f)
            return reader.Fail("row heights must lie inside the rack and rise by more than 0.15, lowest first");
        piece.rowHeights.push_back(h);
        below = h;
    }
    return true;
}

}  // namespace

// Gives null for an unknown name. The pointer leads into the pieces list, so it must not be kept
// once that list changes or the layout is gone.
const FurniturePiece* FurnitureLayout::Find(const std::string& name) const {
    for (const auto& piece : pieces)
        if (piece.name == name) return &piece;
    return nullptr;
}

std::optional<FurnitureLayout> FurnitureLayout::Load(const std::filesystem::path& file,
                                                     const std::vector<core::ItemData>& furniture, std::string* error) {
    // A file that cannot be read ends here, with the error argument passed on to ReadFile.
    auto text = DataFileReader::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), furniture, error);
}

std::optional<FurnitureLayout> FurnitureLayout::Parse(const std::string& text, const std::string& source,
                                                      const std::vector<core::ItemData>& furniture, std::string* error) {
    DataFileReader reader(source);
    Json document;
    const Json* pieces = nullptr;
    const Json* zones = nullptr;
    FurnitureLayout layout;
    // The caller may pass a null error, in which case the message is dropped and the empty result
    // alone tells of the failure.
    auto fail = [&]() -> std::optional<FurnitureLayout> {
        if (error) *error = reader.Error();
        return std::nullopt;
    };
    if (!reader.ParseText(text, document) ||
        !reader.OnlyFields(document, {"notes", "deliveryDrop", "pieces", "zones"}) ||
        !reader.Array(document, "pieces", pieces) || !reader.Array(document, "zones", zones))
        return fail();
    reader.SetEntry("deliveryDrop");
    auto drop = document.find("deliveryDrop");
    // Looked up by hand because the drop is a single object, not a list or a plain value.
    if (drop == document.end()) {
        reader.Fail("the field 'deliveryDrop' is missing");
        return fail();
    }
    if (!ReadBox(reader, *drop, layout.deliveryDrop)) return fail();
    std::set<std::string> seen;
    for (size_t i = 0; i < pieces->size(); ++i) {
        reader.SetEntry("pieces[" + std::to_string(i) + "]");
        FurniturePiece piece;
        if (!ReadPiece(reader, (*pieces)[i], piece)) return fail();
        // Names must be unique because Find returns the first match and would hide a second shape.
        if (!seen.insert(piece.name).second) {
            reader.Fail("'" + piece.name + "' is listed twice");
            return fail();
        }
        const bool sold = std::any_of(furniture.begin(), furniture.end(),
                                      [&](const core::ItemData& f) { return f.myName == piece.name; });
        if (!sold) {
            reader.Fail("the catalogue sells no furniture named '" + piece.name + "'");
            return fail();
        }
        layout.pieces.push_back(std::move(piece));
    }
    // The reverse of the check above: there each shape needs a catalogue entry, here each
    // catalogue entry needs a shape. Together they let FurnitureBuilder find a piece for each item
    // of the same catalogue.
    for (const auto& item : furniture) {
        if (layout.Find(item.myName)) continue;
        reader.SetEntry("pieces");
        reader.Fail("no shape for the catalogue's '" + item.myName + "'");
        return fail();
    }
    // Zone names are not compared with the controller's markers here; FurnitureBuilder does that
    // matching. An empty list of zones passes through this loop untouched.
    for (size_t i = 0; i < zones->size(); ++i) {
        reader.SetEntry("zones[" + std::to_string(i) + "]");
        const Json& entry = (*zones)[i];
        FurnitureZone zone;
        const Json* boxes = nullptr;
        if (!reader.OnlyFields(entry, {"name", "boxes"}) || !reader.String(entry, "name", zone.name) ||
            !reader.Array(entry, "boxes", boxes))
            return fail();
        for (const Json& box : *boxes) {
            ZoneBox read;
            if (!ReadBox(reader, box, read)) return fail();
            zone.boxes.push_back(read);
        }
        layout.zones.push_back(std::move(zone));
    }
    return layout;
}

}  // namespace startup
